#!/bin/sh
# Runs a command with the folder of real exports as its last argument.
#
#   with_corpus.sh CORPUS COMMAND [ARGUMENT...]
#
# An absent folder skips the test (status 77) with a message; in CI
# (CI=true), which always has the folder, an absent one fails instead.
corpus=$1
shift
if [ ! -d "$corpus" ]; then
    if [ "${CI:-}" = true ]; then
        echo "the corpus folder $corpus is absent, and CI needs it" >&2
        exit 1
    fi
    echo "the corpus folder $corpus is absent: skipped"
    exit 77
fi
exec "$@" "$corpus"
