# bash completion for listxfr-convert                      -*- shell-script -*-

_listxfr_convert()
{
    local cur prev words cword split
    _init_completion -s || return

    case $prev in
        --asset-account)
            COMPREPLY=($(compgen -W '1-4100' -- "$cur"))
            return
            ;;
        --income-account)
            COMPREPLY=($(compgen -W '4-1100' -- "$cur"))
            return
            ;;
        --cost-account)
            COMPREPLY=($(compgen -W '5-5100' -- "$cur"))
            return
            ;;
        --item-accounts)
            COMPREPLY=($(compgen -W 'fixed own' -- "$cur"))
            return
            ;;
        --report)
            _filedir
            return
            ;;
        -h | --help | --version)
            return
            ;;
    esac
    $split && return

    # Count the words before the cursor that are LIST, INPUT or OUTPUT:
    # neither options nor an option's value; after "--" every word counts.
    local i word list= count=0 ended=false
    for ((i = 1; i < cword; i++)); do
        word=${words[i]}
        if ! $ended; then
            case $word in
                --)
                    ended=true
                    continue
                    ;;
                --asset-account | --income-account | --cost-account | --item-accounts | --report)
                    ((i++))
                    continue
                    ;;
                -*)
                    continue
                    ;;
            esac
        fi
        ((count == 0)) && list=$word
        ((count++))
    done

    # check takes any number of import files and folders.
    if [[ $list == check ]]; then
        if [[ $cur == -* ]] && ! $ended; then
            COMPREPLY=($(compgen -W '-h --help' -- "$cur"))
        else
            _filedir
        fi
        return
    fi

    if [[ $cur == -* ]] && ! $ended; then
        COMPREPLY=($(compgen -W '--job-cards --asset-account --income-account
            --cost-account --item-accounts --report --positional --unique-names
            --force -q --quiet -h --help --version' -- "$cur"))
        return
    fi

    case $count in
        0)
            COMPREPLY=($(compgen -W 'accounts customers vendors employees
                other-names items all check' -- "$cur"))
            ;;
        1)
            _filedir iif
            ;;
        2)
            # "all" writes each list's file into a folder.
            if [[ $list == all ]]; then
                _filedir -d
            else
                _filedir
            fi
            ;;
    esac
} &&
    complete -F _listxfr_convert listxfr-convert

# ex: filetype=sh
