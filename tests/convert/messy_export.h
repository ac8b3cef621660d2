// A generated export of every list whose rows change the row state on the
// way, for tests that hold one way of running against another.
#pragma once

#include <string>

// A small deterministic source of messy values: quotes around commas and
// TABs, literal \n, bytes above 127, long and empty values.
class Messy {
public:
    unsigned Next() {
        m_state = m_state * 1103515245u + 12345u;
        return (m_state >> 8) & 0xffffu;
    }
    std::string Value() {
        switch (Next() % 9) {
            case 0: return "";
            case 1: return "\"Smith, J\xe9r\xf4me\"";
            case 2: return "\"a\tquoted TAB\"";
            case 3: return "first\\nsecond";
            case 4: return std::string(40 + Next() % 60, 'x');
            case 5: return "\"lone quote";
            default: return std::string("v").append(std::to_string(Next()));
        }
    }
    std::string Row(const char* tag, int fields) {
        std::string row = tag;
        row += '\t';
        if (Next() % 13 != 0) {
            row += "Name ";
            row += std::to_string(Next());
            if (Next() % 4 == 0) row += ":Job";
        }
        for (int i = 2; i < fields; ++i) {
            row += '\t';
            row += Value();
        }
        return row;
    }

private:
    unsigned m_state = 7;
};

// Every list, with what changes the row state on the way: a header row
// with another layout halfway, rows above the header row, item groups,
// more skipped item types than the counts keep apart; blank lines, CR LF
// and stray CR bytes.
inline std::string MessyExport(int records) {
    Messy messy;
    std::string text = "!HDR\tPROD\tVER\tREL\tIIFVER\tDATE\tTIME\nHDR\tQuickBooks Pro\tVersion 6.0D\tRelease R1\t1\t1/1/99\t0\n";
    const char* lists[][3] = {{"!ACCNT", "ACCNT", "NAME\tREFNUM\tACCNTTYPE\tTIMESTAMP\tOBAMOUNT"},
                              {"!CUST", "CUST", "NAME\tREFNUM\tTIMESTAMP\tBADDR1\tBADDR2\tPHONE1\tCONT1\tNOTEPAD"},
                              {"!VEND", "VEND", "NAME\tREFNUM\tTIMESTAMP\tADDR1\tCONT1\tPHONE1\tNOTEPAD"},
                              {"!EMP", "EMP", "NAME\tREFNUM\tTIMESTAMP\tADDR1\tPHONE1\tFIRSTNAME\tLASTNAME"},
                              {"!OTHERNAME", "OTHERNAME", "NAME\tREFNUM\tTIMESTAMP\tBADDR1\tPHONE1\tNOTEPAD"},
                              {"!INVITEM", "INVITEM", "NAME\tREFNUM\tTIMESTAMP\tINVITEMTYPE\tDESC\tACCNT\tPRICE"}};
    const char* types[] = {"SERV", "PART", "INVENTORY", "NONINV", "GRP",  "T1", "T2", "T3", "T4", "T5", "T6",
                           "T7",   "T8",   "T9",        "T10",    "T11", "T12", "T13", "T14", "T15", "T16"};
    const char* accountTypes[] = {"BANK", "AR", "INC", "EXP", "NONPOSTING", "EQUITY"};
    text += "!ENDGRP\n";
    for (const auto& list : lists) {
        text += messy.Row(list[1], 10) + "\n";  // above its header row
        for (int half = 0; half < 2; ++half) {
            // The first header row names nothing; the second moves values.
            text += list[0];
            if (half == 1) text += std::string("\t") + list[2];
            text += "\n";
            for (int i = 0; i < records; ++i) {
                std::string row = messy.Row(list[1], 30);
                if (list[1] == std::string("INVITEM")) {
                    row = std::string("INVITEM\tItem ") + std::to_string(i) + "\t1\t2\t" +
                          types[messy.Next() % (sizeof types / sizeof types[0])] + "\t" + messy.Value() + "\t\tIncome\t" +
                          "\"1,234.50\"";
                } else if (list[1] == std::string("ACCNT")) {
                    row = std::string("ACCNT\tAccount ") + std::to_string(i) + "\t1\t2\t" +
                          accountTypes[messy.Next() % 6] + "\t-12.50";
                }
                text += row;
                const unsigned end = messy.Next() % 11;
                text += end == 0 ? "\r\n" : end == 1 ? "\n\n" : end == 2 ? "\r\r\n" : "\n";
                if (list[1] == std::string("INVITEM") && messy.Next() % 9 == 0) text += "ENDGRP\n";
            }
        }
    }
    return text;
}
