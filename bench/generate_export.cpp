// listxfr-generate LIST MEGABYTES OUTPUT: writes a QuickBooks-style export of
// the customer or item list, about MEGABYTES large, shaped like the real
// exports (column sets, quoting, empty trailing fields, jobs and sub-items).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

namespace {

// A fixed sequence, so that every run measures the same file.
class Random {
public:
    unsigned Next(unsigned bound) {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<unsigned>(m_state >> 33) % bound;
    }

private:
    unsigned long long m_state = 42;
};

const char* const Surnames[] = {"Andres", "Balak", "Cook", "Dalton", "Easley", "Feng", "Garcia",
                                "Hendricks", "Ito", "Jacobsen", "Kowalski", "Lopez", "Morgan",
                                "Nakamura", "O'Brien", "Patel", "Quinn", "Rossi", "Schmidt", "Tanaka"};
const char* const Given[] = {"Adam", "Bianca", "Carlos", "Dana", "Eli", "Fatima", "Greg", "Hana",
                             "Ivan", "Jo", "Kim", "Lena", "Mike", "Nora", "Omar", "Pia"};
const char* const Streets[] = {"Cypress Hill Rd", "Appleseed Ct", "Kitty Bang Bang St.", "Main St",
                               "Harbor Blvd", "Elm Ave", "Industrial Pkwy", "Oak Lane"};
const char* const Cities[] = {"\"Bayshore, CA 94326\"", "\"Middlefield, CA 94303\"", "San Domingo CA 94326",
                              "\"Fudge, CA 94555\"", "\"Menlo Park, CA 94025\""};
const char* const Jobs[] = {"Kitchen", "Remodel Bathroom", "Patio", "Garden Maintenance", "Deck"};
const char* const ItemTypes[] = {"INVENTORY", "INVENTORY", "PART", "SERV", "SERV", "OTHC", "GRP", "DISC"};
const char* const Products[] = {"Bolts", "Fountain Pump", "Sprinkler Heads", "Design", "Labor",
                                "Soil, 2 cubic ft bag", "Deck Lumber", "Installation"};

template <std::size_t Count>
const char* Pick(Random& random, const char* const (&list)[Count]) {
    return list[random.Next(static_cast<unsigned>(Count))];
}

void Add(std::string& row, std::initializer_list<std::string_view> parts) {
    for (std::string_view part : parts) row.append(part);
}

std::string Phone(Random& random) {
    char text[32];
    std::snprintf(text, sizeof text, "%03u-555-%04u", 200 + random.Next(700), random.Next(10000));
    return text;
}

std::string CustomerRow(Random& random, unsigned index) {
    const std::string first = Pick(random, Given);
    const std::string last = Pick(random, Surnames);
    const std::string number = std::to_string(index);
    std::string name;
    if (random.Next(4) == 0) {
        Add(name, {last, " ", number, ":", Pick(random, Jobs)});
    } else {
        Add(name, {"\"", last, ", ", first, " ", number, "\""});
    }
    std::string street = std::to_string(100 + random.Next(9000));
    Add(street, {" ", Pick(random, Streets)});
    const std::string city = Pick(random, Cities);
    const std::string phone = Phone(random);
    const std::string phone2 = random.Next(2) ? Phone(random) : "";
    const std::string fax = random.Next(3) ? "" : Phone(random);
    std::string row;
    Add(row, {"CUST\t", name, "\t", number, "\t", std::to_string(1071505142 + index)});
    for (int address = 0; address < 2; ++address) {
        Add(row, {"\t", first, " ", last, "\t", street, "\t", city, "\t\t"});
    }
    Add(row, {"\t", phone, "\t", phone2, "\t", fax});
    Add(row, {"\t", first, "@samplename.com\t\t", first, " ", last, "\t\tResidential\tNet 30\tY\tTax"});
    Add(row, {"\t\t\t\tSan Domingo\t"});
    if (random.Next(5) == 0) Add(row, {"\"Prefers morning visits, call ahead\""});
    Add(row, {"\t", random.Next(2) ? "Mr." : "Ms.", "\t\t", first, "\t\t", last});
    Add(row, {std::string(24, '\t'), "0\t\t\t\tN\t0\t"});
    return row;
}

std::string ItemRow(Random& random, unsigned index) {
    const char* type = Pick(random, ItemTypes);
    std::string name = Pick(random, Products);
    Add(name, {" ", std::to_string(index)});
    if (random.Next(3) == 0) name.insert(0, "Hardware:");
    const bool inventory = std::strcmp(type, "INVENTORY") == 0;
    std::string row;
    Add(row, {"INVITEM\t", name, "\t", std::to_string(index), "\t934380927\t", type});
    Add(row, {"\t", name, ", standard grade\t", name, "\tConstruction:Materials"});
    Add(row, {"\t", inventory ? "Inventory Asset" : "", "\t", inventory ? "Cost of Goods Sold" : ""});
    char amounts[96];
    std::snprintf(amounts, sizeof amounts, "\t%u\t%u.00\t\"%u,%03u.%02u\"\t%u.00\t%s\tTax", random.Next(500),
                  random.Next(90000), 1 + random.Next(9), random.Next(1000), random.Next(100), random.Next(300),
                  random.Next(2) ? "Y" : "N");
    Add(row, {amounts, "\t\t\tPatton Hardware Supplies\t", std::to_string(random.Next(100))});
    Add(row, {"\t\t\t\t\t\t\t0\tN\tN\t0\tN\tN\t\t\t\t\t\t\t\t0.00\t\t\t0.00\t0.00\t0.00\t"});
    return row;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || (std::strcmp(argv[1], "customers") != 0 && std::strcmp(argv[1], "items") != 0)) {
        std::fputs("usage: listxfr-generate customers|items MEGABYTES OUTPUT\n", stderr);
        return 64;
    }
    const bool customers = std::strcmp(argv[1], "customers") == 0;
    const long long target = std::atoll(argv[2]) * 1000LL * 1000LL;
    FILE* file = std::fopen(argv[3], "wb");
    if (file == nullptr) {
        std::perror(argv[3]);
        return 1;
    }
    std::fputs("!HDR\tPROD\tVER\tREL\tIIFVER\tDATE\tTIME\tACCNTNT\tACCNTNTSPLITTIME\r\n"
               "HDR\tQuickBooks Enterprise Solutions\tVersion 34.0D\tRelease R15P\t1\t2026-12-15\t1797385073\tN\t0\r\n",
               file);
    std::fputs(customers ? "!CUST\tNAME\tREFNUM\tTIMESTAMP\tBADDR1\tBADDR2\tBADDR3\tBADDR4\tBADDR5\tSADDR1\tSADDR2"
                           "\tSADDR3\tSADDR4\tSADDR5\tPHONE1\tPHONE2\tFAXNUM\tEMAIL\tNOTE\tCONT1\tCONT2\tCTYPE\tTERMS"
                           "\tTAXABLE\tSALESTAXCODE\tLIMIT\tRESALENUM\tREP\tTAXITEM\tNOTEPAD\tSALUTATION\r\n"
                         : "!INVITEM\tNAME\tREFNUM\tTIMESTAMP\tINVITEMTYPE\tDESC\tPURCHASEDESC\tACCNT\tASSETACCNT"
                           "\tCOGSACCNT\tQNTY\tVALUE\tPRICE\tCOST\tTAXABLE\tSALESTAXCODE\tPAYMETH\tTAXVEND\tPREFVEND"
                           "\tREORDERPOINT\r\n",
               file);
    Random random;
    long long written = 0;
    for (unsigned index = 1; written < target; ++index) {
        std::string row = customers ? CustomerRow(random, index) : ItemRow(random, index);
        row += "\r\n";
        std::fwrite(row.data(), 1, row.size(), file);
        written += static_cast<long long>(row.size());
    }
    return std::fclose(file) == 0 ? 0 : 1;
}
