// listxfr-generate [--pro] [--version5] customers|items MEGABYTES OUTPUT
// listxfr-generate --modern customers|items|all MEGABYTES OUTPUT
//
// Writes a QuickBooks-style export of about MEGABYTES, as long and messy as
// the real ones: quoted values with commas, long addresses, Windows-1252
// letters, empty fields, jobs and sub-items. Row lengths and the share of
// quoted and empty fields follow the real exports of the test corpus.
//
// Without --modern the rows stand where the old single-list exports put
// them (non-Pro, Pro, version 5, with its extra rows before the list), so
// reading by position and by column name give the same result; there are
// no quoted TABs, no "\n" and no group members. --modern writes today's
// column order, LF line ends, quoted TABs and "\n" in notes, and item
// groups up to ENDGRP; "all" puts all six lists in one file.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// A fixed sequence, so that every run measures the same file.
class Random {
public:
    // One step of a linear congruential generator: the state wraps modulo 2^64, which unsigned
    // arithmetic defines. The result lies in 0 to bound - 1, so a bound of 0 would divide by zero
    // and callers must pass at least 1. Adding, dropping or reordering a draw changes the values
    // drawn after it, and so the rest of the file.
    unsigned Next(unsigned bound) {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift keeps the upper 31 bits, because the low bits of such a generator repeat in
        // short cycles and a remainder by a small bound would show them.
        return static_cast<unsigned>(m_state >> 33) % bound;
    }
    // True in percent out of a hundred draws.
    bool Chance(unsigned percent) { return Next(100) < percent; }

private:
    // The fixed seed; nothing else sets the state, so a run depends on its command line and not on
    // the clock.
    unsigned long long m_state = 42;
};

// The array length is deduced from the argument, so a list can grow or shrink without a count to
// update. An entry that stands several times in a list is drawn that much more often, which is how
// the lists of types below set their shares.
template <std::size_t Count>
const char* Pick(Random& random, const char* const (&list)[Count]) {
    return list[random.Next(static_cast<unsigned>(Count))];
}

// Windows-1252 letters (e9, fc, f1, f6, e8, df, d8, 92 apostrophe, 96 dash)
// as real names and addresses hold them. A literal split in two ends a
// hex escape; the parentheses say that the split is meant.
const char* const Surnames[] = {"Andres", "Balak", "Cook", "Dalton", "Easley", "Feng", ("Garc\xED" "a"),
                                "Hendricks", "Ito", "Jacobsen", "Kowalski", "L\xF3pez", "Morgan",
                                "Nakamura", ("O\x92" "Brien"), "Patel", "Quinn", "Rossi", "Schmidt",
                                "Tanaka", "M\xFCller", ("Pe\xF1" "a"), "Gauthier-Lef\xE8vre", "\xD8rsted",
                                "Bj\xF6rklund", "Van der Berg", "Whitfield-Harrington"};
const char* const Given[] = {"Adam", "Bianca", "Carlos", "Dana", "Eli", "Fatima", "Greg", "Hana",
                             "Ivan", "Jo", "Kim", "Lena", "Mike", "Nora", "Omar", "Pia", "Ren\xE9",
                             "J\xFCrgen", "Zo\xEB", "Christopher", "Alexandra"};
// Several names hold a comma on purpose: it makes AppendRow quote the field. These names serve
// customers, vendors and other names alike.
const char* const Companies[] = {"Wild Garden Restaurant", "Hair, Nails and Supply", "Caf\xE9 Lumi\xE8re",
                                 "Bayshore Dental Group, LLC", "Middlefield Nursery", ("Stra\xDF" "enbau GmbH"),
                                 "Northwind Traders", "Golden Gate Property Management, Inc.",
                                 "Cr\xE8me de la Cr\xE8me Bakery", "Pacific Coast Irrigation & Drainage"};
const char* const Streets[] = {"Cypress Hill Rd", "Appleseed Ct", "Kitty Bang Bang St.", "Main Street",
                               "Harbor Blvd", "Elm Ave", "Industrial Pkwy", "Oak Lane",
                               "North Commerce Parkway, Suite 1400", "Rue de la Montagne, B\xE2timent C",
                               "Hampshire Blvd, Building 4, Floor 2", "Camino del Mar"};
// The forms vary on purpose: with and without a comma after the city, one with two spaces before
// the postal code, one with the longer code. Only those with a comma end up quoted.
const char* const Cities[] = {"Bayshore, CA 94326", "Middlefield CA 94303", "San Domingo CA 94326",
                              "Fudge, CA 94555", "Menlo Park CA 94025", ("Montr\xE9" "al, QC H3B 2Y5"),
                              "Bayshore CA  94326", "San Francisco CA 94107-1234"};
const char* const Attentions[] = {"Attn: Accounts Payable", "c/o Property Manager", "Receiving Dock 3",
                                  "P.O. Box 1172", "Attn: Dr. Hern\xE1ndez"};
// Used in three places: after the colon of a job's name, as the job's description, and after
// "Site: " in a shipping address.
const char* const Jobs[] = {"Kitchen", "Remodel Bathroom", "Patio", "Garden Maintenance", "Deck",
                            "330 Main St", "Residential", "Landscape \x96 Phase 2"};
const char* const Terms[] = {"Net 30", "2% 10 Net 30", "Due on receipt", "Net 15", "Net 60"};
// All but the credit hold note hold a comma, so nearly every filled note is a quoted field.
const char* const Notes[] = {
    "Prefers morning visits, call ahead",
    "Gate code 4471; dog in the yard, friendly",
    "Customer since 1998. Pays promptly, likes itemized invoices",
    "Send statements to the office address, not the job site",
    "Credit hold lifted 3/12 \x96 check with Ren\xE9 before large orders",
    "Wants quotes by e-mail, copy the site foreman on every change order and schedule update",
    "Tax exempt certificate on file, expires 12/31; ask for the renewal in November",
};
// Repeats are weights. Of 20 entries, INVENTORY has 6 (30 percent), SERV 5 (25), PART 3 (15), OTHC
// 2 (10), and the last four types have one each (5 percent apiece).
const char* const ItemTypes[] = {"INVENTORY", "INVENTORY", "INVENTORY", "INVENTORY", "INVENTORY", "INVENTORY",
                                 "SERV", "SERV", "SERV", "SERV", "SERV", "PART", "PART", "PART", "OTHC",
                                 "OTHC", "DISC", "PMT", "SUBT", "COMPTAX"};
const char* const Products[] = {"Bolts", "Fountain Pump", "Sprinkler Heads", "Design", "Labor", "Soil",
                                "Deck Lumber", "Installation", "Pavers", "Drip Emitter", "Timer",
                                "Cr\xE8me Fertilizer", "Flagstone"};
const char* const Descriptions[] = {
    "Fountain pump #198-30, 1/2 hp, submersible",
    "Soil, 2 cubic ft bag",
    "Custom landscape design, per hour",
    "Sprinkler head #BLS9081-09, pop-up, 4 in.",
    "Delivery service fee (free for orders over $100)",
    "Weekly gardening services",
    "Pressure-treated deck lumber, 2x6, 12 ft",
    "Fertilizer, slow release \x96 50 lb",
    "Installation of landscape design, labor only, no materials",
    "Fountain pump", "Sprinkler heads", "Concrete, per bag", "Lighting", "Irrigation timer",
};
// The colon separates an account from its parent, so the first entry is three levels deep and
// gives a long field without a comma.
const char* const IncomeAccounts[] = {"Landscaping Services:Job Materials:Fountains & Garden Lighting",
                                      "Landscaping Services:Labor:Installation", "Construction:Materials",
                                      "Service", "Landscaping Services:Design Services"};
// The empty last entry leaves the preferred vendor blank for about one bought item in five.
const char* const Vendors[] = {"Middlefield Nursery", "Patton Hardware Supplies", "Sergeant Insurance",
                               "Gussman\x92s Nursery", ""};

// About 15 percent of the numbers take the long form with an extension. The area part runs from
// 200 to 899. The longest result, such as "(899) 555-9999 x999", has 19 characters, well inside
// the buffer.
std::string Phone(Random& random) {
    char text[40];
    if (random.Chance(15)) {
        std::snprintf(text, sizeof text, "(%03u) 555-%04u x%u", 200 + random.Next(700), random.Next(10000),
                      100 + random.Next(900));
    } else {
        std::snprintf(text, sizeof text, "%03u-555-%04u", 200 + random.Next(700), random.Next(10000));
    }
    return text;
}

// An amount below most, with a comma for thousands: 12345 and 7 cents give "12,345.07", and %03u
// keeps the zeros of 1005 as "1,005". One comma is enough because callers stay at or below 100000
// for most. From 1,000 up the comma forces the field to be quoted, which AppendRow does but a row
// built by hand must do itself.
std::string Money(Random& random, unsigned most) {
    const unsigned value = random.Next(most);
    char text[40];
    if (value >= 1000) {
        std::snprintf(text, sizeof text, "%u,%03u.%02u", value / 1000, value % 1000, random.Next(100));
    } else {
        std::snprintf(text, sizeof text, "%u.%02u", value, random.Next(100));
    }
    return text;
}

// One list's values by column name, and its rows in a layout's order.
class List {
public:
    // The names are literals: the index keeps views of them.
    explicit List(std::initializer_list<const char*> vocabulary) {
        // The index given to a name is the map's size before it goes in, so indexes run from 0
        // without gaps. A name listed twice keeps its first index and adds no slot, and m_values
        // then gets exactly one string for each distinct name.
        for (const char* name : vocabulary) m_index.emplace(name, static_cast<int>(m_index.size()));
        m_values.resize(m_index.size());
    }
    // Empties the strings but keeps the slots, so layouts made earlier stay valid. A filler calls
    // this first, because many fields are set only by chance and would otherwise keep the value of
    // the row before.
    void Clear() {
        for (std::string& value : m_values) value.clear();
    }
    // at() throws on a name outside the vocabulary, so a misspelt column stops the program instead
    // of quietly making a new one. The name is only looked up here, not kept, so a temporary
    // string such as "BADDR" plus a digit is fine.
    std::string& operator[](std::string_view name) { return m_values[static_cast<std::size_t>(m_index.at(name))]; }

    // The column indexes of a header row's names; -1 for a name the list
    // does not fill.
    std::vector<int> Layout(const std::vector<const char*>& names) const {
        // The result has one entry for each header name, in header order. With the item
        // vocabulary, NAME and PO_NUM give 0 and -1. Doing the lookups once here spares AppendRow
        // a hash lookup for each field of each row.
        std::vector<int> layout;
        for (const char* name : names) {
            const auto found = m_index.find(name);
            layout.push_back(found != m_index.end() ? found->second : -1);
        }
        return layout;
    }
    // Values holding a comma or a TAB are quoted, as QuickBooks writes them.
    void AppendRow(std::string& row, const char* tag, const std::vector<int>& layout) const {
        // A layout fits only the list that made it, or one with the same vocabulary, since it
        // holds plain positions in m_values.
        row.append(tag);
        for (const int column : layout) {
            // The TAB comes before the test for -1, so an unfilled column still takes its place
            // and each row has as many fields as its header. Moving the test up would shift the
            // later values to the left.
            row.push_back('\t');
            if (column < 0) continue;
            const std::string& value = m_values[static_cast<std::size_t>(column)];
            // The value goes between the quotes unchanged, with no escaping, so what the fillers
            // store must not hold a double quote.
            if (value.find_first_of(",\t") != std::string::npos) {
                row.push_back('"');
                row.append(value);
                row.push_back('"');
            } else {
                row.append(value);
            }
        }
    }

private:
    // One value for each column of the vocabulary, at the position m_index gives.
    std::vector<std::string> m_values;
    std::unordered_map<std::string_view, int> m_index;
};

// Built in the same form as AppendRow, a TAB before each name, so that field n of the header
// stands over field n of the rows made from the same columns.
std::string HeaderRow(const char* tag, const std::vector<const char*>& names) {
    std::string row = tag;
    for (const char* name : names) {
        row.push_back('\t');
        row.append(name);
    }
    return row;
}

// Gives stem1 to stemN as C strings; "CUSTFLD" with 15 gives CUSTFLD1 to CUSTFLD15. The pointers
// lead into the kept strings. A deque does not move its elements on push_back, whereas a vector
// would on growing, and short strings, which usually sit inside the string object, would leave
// these pointers dangling. Each call adds to the deque.
std::vector<const char*> Numbered(const char* stem, int count) {
    static std::deque<std::string> kept;  // names outlive every layout
    std::vector<const char*> names;
    for (int i = 1; i <= count; ++i) {
        kept.push_back(stem + std::to_string(i));
        names.push_back(kept.back().c_str());
    }
    return names;
}

// Copies the pointers, not the text, in the order of the parts, so the names must live at least as
// long as the joined list.
std::vector<const char*> Join(std::initializer_list<std::vector<const char*>> parts) {
    std::vector<const char*> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// main refuses modern together with pro or version5, so code that tests modern first can ignore
// the other two. Pro and version5 may be combined.
struct Options {
    bool pro = false;
    bool version5 = false;
    bool modern = false;
};

// A note as QuickBooks writes it: a line break inside is the two characters
// \n; a TAB sometimes stands inside a quoted note of today's exports.
std::string Note(Random& random, bool modern) {
    // A quarter of the notes get a second sentence, which can repeat the first. Old exports join
    // the two with ". " since they must hold no "\n".
    std::string note = Pick(random, Notes);
    if (random.Chance(25)) {
        note += modern ? "\\n" : ". ";
        note += Pick(random, Notes);
    }
    // The TABs in this text make AppendRow quote the field even if the note has no comma. Testing
    // modern first means that old layouts make no draw here, so the two modes follow different
    // sequences from the first note on.
    if (modern && random.Chance(10)) note += "\\nJob Title\t\t: Current";
    return note;
}

// --- Customers -------------------------------------------------------------

List CustomerList() {
    // The order here has no effect on the output; CustomerColumns sets that. The list must hold
    // every name FillCustomer assigns, or the assignment throws. Names that it does not assign,
    // such as NOTE and PRICELEVEL, give empty fields where a layout has them.
    List list{"NAME", "REFNUM", "TIMESTAMP", "BADDR1", "BADDR2", "BADDR3", "BADDR4", "BADDR5", "SADDR1", "SADDR2",
              "SADDR3", "SADDR4", "SADDR5", "PHONE1", "PHONE2", "FAXNUM", "EMAIL", "NOTE", "CONT1", "CONT2", "CTYPE",
              "TERMS", "TAXABLE", "SALESTAXCODE", "LIMIT", "RESALENUM", "REP", "TAXITEM", "NOTEPAD", "SALUTATION",
              "COMPANYNAME", "FIRSTNAME", "MIDINIT", "LASTNAME", "CUSTFLD1", "CUSTFLD2", "CUSTFLD3", "JOBDESC",
              "JOBTYPE", "JOBSTATUS", "JOBSTART", "JOBPROJEND", "JOBEND", "HIDDEN", "DELCOUNT", "PRICELEVEL"};
    return list;
}

std::vector<const char*> CustomerColumns(const Options& options) {
    // The ten address lines and three numbers stand together in each layout, right after the first
    // three columns, and so take fields 4 to 16.
    const std::vector<const char*> addresses = {"BADDR1", "BADDR2", "BADDR3", "BADDR4", "BADDR5", "SADDR1",
                                                "SADDR2", "SADDR3", "SADDR4", "SADDR5", "PHONE1", "PHONE2", "FAXNUM"};
    if (options.modern) {
        // The list knows only CUSTFLD1 to CUSTFLD3, so the other twelve numbered fields resolve to
        // -1 and come out as empty columns.
        return Join({{"NAME", "REFNUM", "TIMESTAMP"}, addresses,
                     {"EMAIL", "NOTE", "CONT1", "CONT2", "CTYPE", "TERMS", "TAXABLE", "SALESTAXCODE", "LIMIT",
                      "RESALENUM", "REP", "TAXITEM", "NOTEPAD", "SALUTATION", "COMPANYNAME", "FIRSTNAME", "MIDINIT",
                      "LASTNAME"},
                     Numbered("CUSTFLD", 15),
                     {"JOBDESC", "JOBTYPE", "JOBSTATUS", "JOBSTART", "JOBPROJEND", "JOBEND", "HIDDEN", "DELCOUNT",
                      "PRICELEVEL"}});
    }
    // Version 5 has the e-mail after the fax number; only Pro exports have
    // the salutation after the notes.
    std::vector<const char*> columns = Join({{"NAME", "REFNUM", "TIMESTAMP"}, addresses});
    // Each optional column moves all later ones by one: without this, CONT1 is field 17 after the
    // tag; with it, EMAIL is 17 and CONT1 is 18. A reader that goes by position depends on exactly
    // this.
    if (options.version5) columns.push_back("EMAIL");
    for (const char* name : {"CONT1", "CONT2", "CTYPE", "TERMS", "TAXABLE", "LIMIT", "RESALENUM", "REP", "TAXITEM",
                             "NOTEPAD"}) {
        columns.push_back(name);
    }
    if (options.pro) columns.push_back("SALUTATION");
    for (const char* name : {"COMPANYNAME", "FIRSTNAME", "MIDINIT", "LASTNAME", "CUSTFLD1", "CUSTFLD2", "CUSTFLD3",
                             "JOBDESC", "JOBTYPE", "JOBSTATUS", "JOBSTART", "JOBPROJEND", "JOBEND", "HIDDEN"}) {
        columns.push_back(name);
    }
    return columns;
}

void FillAddress(Random& random, List& list, const char* stem, const std::string& person,
                 const std::string& company) {
    const std::string prefix = stem;
    int line = 1;
    if (!company.empty()) list[prefix + std::to_string(line++)] = company;
    list[prefix + std::to_string(line++)] = person;
    if (random.Chance(20)) list[prefix + std::to_string(line++)] = Pick(random, Attentions);
    list[prefix + std::to_string(line++)] = std::to_string(100 + random.Next(9900)) + " " + Pick(random, Streets);
    list[prefix + std::to_string(line++)] = Pick(random, Cities);
    // With company, person, attention, street and city all present, line is now 6, and writing to
    // it would throw for an unknown column. The test comes first, so no draw is made in that case.
    if (line <= 5 && random.Chance(10)) list[prefix + std::to_string(line)] = "United States";
}

// Values are filled without regard to the old layout in use; a column that the layout lacks is
// simply not written. The n-th customer therefore has the same data with and without --pro and
// --version5, which makes those files comparable. The index goes into the name, the number, the
// timestamp and the e-mail, and keeps names from repeating.
void FillCustomer(Random& random, List& list, unsigned index, bool modern) {
    list.Clear();
    const std::string first = Pick(random, Given);
    const std::string last = Pick(random, Surnames);
    const std::string person = first + " " + last;
    const std::string number = std::to_string(index);
    const bool business = random.Chance(35);
    // An empty company marks a private customer: FillAddress then skips the company line and
    // COMPANYNAME stays empty.
    const std::string company = business ? std::string(Pick(random, Companies)) : "";
    // For index 12 this gives "Northwind Traders 12" or "Cook, Adam 12", and a job below turns the
    // latter into "Cook, Adam 12:Deck". The comma in the personal form means that those names are
    // quoted.
    std::string name = business ? company + " " + number : last + ", " + first + " " + number;
    const bool job = random.Chance(25);
    if (job) name += std::string(":") + Pick(random, Jobs);
    list["NAME"] = name;
    list["REFNUM"] = number;
    list["TIMESTAMP"] = std::to_string(1071505142 + index * 7);
    FillAddress(random, list, "BADDR", person, company);
    // For the other 65 percent all five shipping lines stay empty, which gives a run of five empty
    // fields. Half of the filled ones name a site in place of the person.
    if (random.Chance(35)) {
        FillAddress(random, list, "SADDR", random.Chance(50) ? person : "Site: " + std::string(Pick(random, Jobs)),
                    company);
    }
    list["PHONE1"] = Phone(random);
    if (random.Chance(45)) list["PHONE2"] = Phone(random);
    // About 6 percent of the customers get the word "none" instead of a number, so a reader meets
    // text where it expects digits.
    if (random.Chance(30)) list["FAXNUM"] = random.Chance(20) ? "none" : Phone(random);
    if (random.Chance(45)) list["EMAIL"] = first + "." + std::to_string(index) + "@samplename.com";
    list["CONT1"] = person;
    if (random.Chance(15)) list["CONT2"] = std::string(Pick(random, Given)) + " " + Pick(random, Surnames);
    list["CTYPE"] = business ? "Commercial" : "Residential";
    list["TERMS"] = Pick(random, Terms);
    list["TAXABLE"] = random.Chance(70) ? "Y" : "N";
    // Derived from TAXABLE and so set after it; the two must agree. Old layouts have no column for
    // it.
    list["SALESTAXCODE"] = list["TAXABLE"] == "Y" ? "Tax" : "Non";
    if (random.Chance(20)) list["LIMIT"] = Money(random, 50000);
    if (random.Chance(10)) list["RESALENUM"] = "SR-" + std::to_string(random.Next(999999));
    if (random.Chance(25)) list["REP"] = random.Chance(50) ? "RB" : "EB";
    list["TAXITEM"] = random.Chance(80) ? "San Domingo" : "County, San Thomas";
    if (random.Chance(25)) list["NOTEPAD"] = Note(random, modern);
    if (random.Chance(60)) list["SALUTATION"] = random.Chance(50) ? "Mr." : "Ms.";
    list["COMPANYNAME"] = company;
    list["FIRSTNAME"] = first;
    if (random.Chance(20)) list["MIDINIT"] = "J.";
    list["LASTNAME"] = last;
    if (random.Chance(15)) list["CUSTFLD1"] = random.Chance(50) ? "Referral" : "Web";
    // The same flag that added ":job" to the name decides here, so job fields appear only on job
    // rows. The description is drawn anew and may differ from the job in the name.
    if (job) {
        list["JOBDESC"] = Pick(random, Jobs);
        list["JOBSTATUS"] = random.Chance(50) ? "Awarded" : "In progress";
    }
    list["HIDDEN"] = "N";
    list["DELCOUNT"] = "0";
}

// --- Items ------------------------------------------------------------------

List ItemList() {
    // One vocabulary serves the plain items and the groups. TOPRINT is there for GroupColumns
    // only, TAXDIST for the old layouts only.
    List list{"NAME", "REFNUM", "TIMESTAMP", "INVITEMTYPE", "DESC", "PURCHASEDESC", "ACCNT", "ASSETACCNT",
              "COGSACCNT", "QNTY", "VALUE", "PRICE", "COST", "TAXABLE", "SALESTAXCODE", "PAYMETH", "TAXVEND",
              "TAXDIST", "PREFVEND", "REORDERPOINT", "EXTRA", "CUSTFLD1", "CUSTFLD2", "CUSTFLD3", "CUSTFLD4",
              "CUSTFLD5", "DEP_TYPE", "ISPASSEDTHRU", "HIDDEN", "DELCOUNT", "USEID", "ISNEW", "NOTES", "COSTBASIS",
              "ACCUMDEPR", "UNRECBASIS", "TOPRINT"};
    return list;
}

std::vector<const char*> ItemColumns(const Options& options) {
    if (options.modern) {
        // Names that ItemList lacks, such as PO_NUM, SERIALNUM and PURCHASEDATE, become -1 in the
        // layout and stay as empty columns, as an export with unused fields would have them.
        return {"NAME", "REFNUM", "TIMESTAMP", "INVITEMTYPE", "DESC", "PURCHASEDESC", "ACCNT", "ASSETACCNT",
                "COGSACCNT", "QNTY", "VALUE", "PRICE", "COST", "TAXABLE", "SALESTAXCODE", "PAYMETH", "TAXVEND",
                "PREFVEND", "REORDERPOINT", "EXTRA", "CUSTFLD1", "CUSTFLD2", "CUSTFLD3", "CUSTFLD4", "CUSTFLD5",
                "DEP_TYPE", "ISPASSEDTHRU", "HIDDEN", "DELCOUNT", "USEID", "ISNEW", "PO_NUM", "SERIALNUM",
                "WARRANTY", "LOCATION", "VENDOR", "ASSETDESC", "SALEDATE", "SALEEXPENSE", "NOTES", "ASSETNUM",
                "COSTBASIS", "ACCUMDEPR", "UNRECBASIS", "PURCHASEDATE"};
    }
    // Version 5 has quantity and value after the third account.
    std::vector<const char*> columns = {"NAME", "REFNUM", "TIMESTAMP", "INVITEMTYPE", "DESC", "PURCHASEDESC",
                                        "ACCNT", "ASSETACCNT", "COGSACCNT"};
    // Nine columns come before this point, so PRICE is field 10 without the pair and field 12 with
    // it.
    if (options.version5) columns.insert(columns.end(), {"QNTY", "VALUE"});
    columns.insert(columns.end(), {"PRICE", "COST", "TAXABLE", "PAYMETH", "TAXVEND", "TAXDIST", "PREFVEND",
                                   "REORDERPOINT", "EXTRA", "CUSTFLD1", "CUSTFLD2", "CUSTFLD3", "CUSTFLD4",
                                   "CUSTFLD5", "DEP_TYPE", "ISPASSEDTHRU"});
    return columns;
}

// Far shorter than the item columns and in a different order: QNTY is field 8 here but 10 in the
// modern item layout. A reader has to take up the new header in the middle of the list.
const std::vector<const char*> GroupColumns = {"NAME", "REFNUM", "TIMESTAMP", "INVITEMTYPE", "DESC", "TOPRINT",
                                               "EXTRA", "QNTY", "CUSTFLD1", "CUSTFLD2", "CUSTFLD3", "CUSTFLD4",
                                               "CUSTFLD5", "HIDDEN", "DELCOUNT", "USEID"};

// Fills the fields by what the type calls for: stock values for INVENTORY, purchase fields for
// what is bought, a rate and a tax vendor for COMPTAX. Whatever is skipped stays empty from the
// Clear.
void FillItem(Random& random, List& list, unsigned index) {
    list.Clear();
    const std::string type = Pick(random, ItemTypes);
    std::string name = std::string(Pick(random, Products)) + " " + std::to_string(index);
    // Puts parents in front, so "Bolts 7" may become "Hardware:Bolts 7" or
    // "Landscaping:Materials:Bolts 7". The index at the end keeps the names distinct.
    if (random.Chance(35)) name.insert(0, random.Chance(50) ? "Hardware:" : "Landscaping:Materials:");
    const bool inventory = type == "INVENTORY";
    // INVENTORY and PART are bought without a draw; of the other types about one in five is. The
    // flag ties together the purchase text, the cost account, the cost and the vendor, so these
    // agree within a row.
    const bool bought = inventory || type == "PART" || random.Chance(20);
    list["NAME"] = name;
    list["REFNUM"] = std::to_string(index);
    list["TIMESTAMP"] = std::to_string(934380927 + index);
    list["INVITEMTYPE"] = type;
    std::string description = Pick(random, Descriptions);
    if (random.Chance(10)) description += std::string(", ") + Pick(random, Descriptions);
    list["DESC"] = description;
    // Most purchase texts repeat the sales text, the rest are drawn separately, so a reader that
    // compares the two meets both cases.
    if (bought) list["PURCHASEDESC"] = random.Chance(60) ? description : Pick(random, Descriptions);
    list["ACCNT"] = type == "DISC" ? "Discounts" : type == "COMPTAX" ? "Sales Tax Payable" : Pick(random, IncomeAccounts);
    if (inventory) {
        list["ASSETACCNT"] = "Inventory Asset";
        list["QNTY"] = std::to_string(random.Next(500));
        list["VALUE"] = Money(random, 90000);
    }
    if (bought) list["COGSACCNT"] = inventory ? "Cost of Goods Sold" : "Job Expenses:Job Materials";
    // A COMPTAX price is a rate below 12 that ends in a percent sign, so the column is not purely
    // numeric. Of the other prices, 15 percent are drawn below 9,000 and may carry a comma and
    // quotes; the rest stay below 400.
    list["PRICE"] = type == "COMPTAX" ? std::to_string(random.Next(12)) + "." + std::to_string(random.Next(100)) + "%"
                                      : Money(random, random.Chance(15) ? 9000 : 400);
    list["COST"] = bought ? Money(random, 300) : "0";
    list["TAXABLE"] = random.Chance(50) ? "Y" : "N";
    list["SALESTAXCODE"] = list["TAXABLE"] == "Y" ? "Tax" : "Non";
    if (type == "COMPTAX") list["TAXVEND"] = "State Board of Equalization";
    if (bought) list["PREFVEND"] = Pick(random, Vendors);
    if (inventory) list["REORDERPOINT"] = std::to_string(random.Next(100));
    if (random.Chance(15)) list["CUSTFLD1"] = random.Chance(50) ? "Brown" : "Granite, polished";
    list["DEP_TYPE"] = "0";
    list["ISPASSEDTHRU"] = "N";
    list["HIDDEN"] = "N";
    list["DELCOUNT"] = "0";
    list["USEID"] = "N";
    list["ISNEW"] = "N";
    if (random.Chance(5)) list["NOTES"] = "Discontinued by the maker, order while stock lasts";
    list["COSTBASIS"] = "0.00";
}

// --- The other lists of today's exports -------------------------------------

const char* const AccountTypes[] = {"BANK", "AR", "OCASSET", "FIXASSET", "AP", "OCLIAB", "LTLIAB", "EQUITY",
                                    "INC", "COGS", "EXP", "EXP", "EXP", "OINC", "OEXP", "NONPOSTING"};

// Written out as text instead of through a List, so the TABs must be counted by hand against the
// !ACCNT header in WriteAllLists: 13 fields after the tag. The names come from lists without
// commas and need no quotes; the balance needs them from 1,000 up.
std::string AccountRow(Random& random, unsigned index) {
    const char* type = Pick(random, AccountTypes);
    std::string name = random.Chance(40) ? "Job Expenses:" : "";
    name += std::string(Pick(random, Products)) + " account " + std::to_string(index);
    std::string balance = Money(random, 100000);
    if (balance.find(',') != std::string::npos) balance = "\"" + balance + "\"";
    return "ACCNT\t" + name + "\t" + std::to_string(index) + "\t934380912\t" + type + "\t" + balance +
           "\tGreat Statewide Bank\t\t0\t" + (random.Chance(20) ? "1234-5678" : "") + "\t\tN\t0\tN";
}

std::string VendorRow(Random& random, unsigned index) {
    const std::string person = std::string(Pick(random, Given)) + " " + Pick(random, Surnames);
    const std::string company = std::string(Pick(random, Companies)) + " " + std::to_string(index);
    std::string street = std::to_string(100 + random.Next(9000)) + " " + Pick(random, Streets);
    std::string city = Pick(random, Cities);
    // Applies AppendRow's comma rule by hand to these two fields, since this row does not pass
    // through a List.
    for (std::string* value : {&street, &city}) {
        if (value->find(',') != std::string::npos) *value = "\"" + *value + "\"";
    }
    std::string row = "VEND\t" + company + "\t" + std::to_string(index) + "\t934380929\t" + company + "\t" +
                      company + "\t" + person + "\t" + street + "\t" + city + "\t\tSuppliers\t" + person + "\t\t" +
                      Phone(random) + "\t\t" + (random.Chance(40) ? Phone(random) : "") + "\tap@vendor.com\t\t" +
                      (random.Chance(30) ? "12260-98765" : "") + "\t\tNet 30\t";
    if (random.Chance(20)) row += "\"" + std::string(Pick(random, Notes)) + "\"";
    // After the person in FIRSTNAME, field 24, the 18 TABs pass over 17 empty columns (MIDINIT,
    // LASTNAME and the 15 custom fields) and land on the column named 1099, field 42. A column
    // added to the !VEND header needs a TAB here too.
    row += "\t\t" + company + "\t" + person + std::string(18, '\t') + "N\tN\t0";
    return row;
}

std::string EmployeeRow(Random& random, unsigned index) {
    const std::string first = Pick(random, Given);
    const std::string last = Pick(random, Surnames);
    // The four TABs at the end pass over PHONE2, EMAIL and NOTE and stop at NOTEPAD, field 18,
    // where the history goes or an empty field stays.
    std::string row = "EMP\t" + first + " " + last + " " + std::to_string(index) + "\t" + std::to_string(index) +
                      "\t934380930\t\t" + first + " " + last + "\t" + std::to_string(100 + random.Next(9000)) + " " +
                      "Poplar Rd\t\"Bayshore, CA 94326\"\t\t\tBayshore\tCA\t94326\t444-55-" +
                      std::to_string(1000 + random.Next(9000)) + "\t" + Phone(random) + "\t\t\t\t";
    // The organizer's history: quoted, with TABs and \n inside.
    if (random.Chance(30)) {
        // The quotes are what keeps this one field: a reader that splits at each TAB regardless of
        // them finds six fields too many and misplaces the rest of the row.
        row += "\"RAISES AND PROMOTIONS HISTORY\\nJob Title\t\t\t: Current\\nEffective Date\t\t: 12/15/2007\\n"
               "Compensation Amount\t: 55,000.00\\n\"";
    }
    // Fills fields 19 and 21, then the 15 TABs pass from CUSTFLD1 at field 23 to HIDDEN at field
    // 38.
    row += "\t" + first + "\t\t" + last + "\t\t" + std::string(15, '\t') + "N\t0";
    return row;
}

std::string OtherNameRow(Random& random, unsigned index) {
    const std::string name = std::string(Pick(random, Companies)) + " " + std::to_string(index);
    std::string row = "OTHERNAME\t";
    row += name.find(',') != std::string::npos ? "\"" + name + "\"" : name;
    row += "\t" + std::to_string(index) + "\t1071528347\t";
    // Both branches write two TABs and end at BADDR3, so the phone lands on field 9 either way.
    // BADDR1 stays empty.
    if (random.Chance(50)) row += "\t" + std::to_string(100 + random.Next(900)) + " Main Street\tBayshore CA 94326";
    else row += "\t\t";
    row += "\t\t\t" + Phone(random) + std::string(13, '\t') + "N\t0";
    return row;
}

// --- The file ---------------------------------------------------------------

class Writer {
public:
    // Borrows both pointers: main opens and closes the file, and the line end is a literal that
    // lives as long as the program.
    Writer(FILE* file, const char* lineEnd) : m_file(file), m_lineEnd(lineEnd) {}
    // The row comes without its line end. The count includes it, 1 or 2 bytes, and agrees with the
    // file because main opens it in binary mode, where "\n" is not expanded.
    void Row(const std::string& row) {
        std::fwrite(row.data(), 1, row.size(), m_file);
        std::fputs(m_lineEnd, m_file);
        m_written += static_cast<long long>(row.size() + std::strlen(m_lineEnd));
    }
    // The position that steers the output: the list writers compare it with their limit before
    // each row or group and need no row count.
    long long Written() const { return m_written; }

private:
    FILE* m_file;
    const char* m_lineEnd;
    long long m_written = 0;
};

// until is a position in the whole file, not a size for this list. It is tested before each row,
// so the list passes it by less than one row, and if it is already reached, the header is still
// written alone. index comes in as the last number used and goes out the same way.
void WriteCustomers(Writer& out, Random& random, const Options& options, long long until, unsigned& index) {
    List list = CustomerList();
    const std::vector<const char*> columns = CustomerColumns(options);
    const std::vector<int> layout = list.Layout(columns);
    out.Row(HeaderRow("!CUST", columns));
    std::string row;
    while (out.Written() < until) {
        FillCustomer(random, list, ++index, options.modern);
        row.clear();
        list.AppendRow(row, "CUST", layout);
        out.Row(row);
    }
}

void WriteGroups(Writer& out, Random& random, List& list, long long until, unsigned& index);

// Today's exports list the groups after the other items, each with its
// members up to ENDGRP, under a header row of their own.
void WriteItems(Writer& out, Random& random, const Options& options, long long until, unsigned& index) {
    List list = ItemList();
    const std::vector<const char*> columns = ItemColumns(options);
    const std::vector<int> layout = list.Layout(columns);
    out.Row(HeaderRow("!INVITEM", columns));
    // The groups get the last 7 percent of what remains after the header: from 1,000 to a limit of
    // 101,000 that is 1,000 + 100,000 * 93 / 100 = 94,000. Multiplying before dividing keeps the
    // whole-number result close.
    const long long groupsFrom = options.modern ? out.Written() + (until - out.Written()) * 93 / 100 : until;
    std::string row;
    while (out.Written() < groupsFrom) {
        FillItem(random, list, ++index);
        row.clear();
        list.AppendRow(row, "INVITEM", layout);
        out.Row(row);
        // Old exports list a group as a row of its own, without members.
        if (!options.modern && random.Chance(4)) {
            // The group takes a number from the same count, so it shares none with an item. Its
            // row stops after the description without trailing TABs, so a reader has to take
            // missing fields as empty.
            const std::string group = std::to_string(++index);
            out.Row("INVITEM\tReimb Group " + group + "\t" + group +
                    "\t934380927\tGRP\tTotal Reimbursable Expenses");
            out.Row("ENDGRP");
        }
    }
    // The groups reuse the list and carry on the count, so their numbers follow those of the
    // items.
    if (options.modern) WriteGroups(out, random, list, until, index);
}

// The list must have the item vocabulary; its contents do not matter, as each group starts with a
// Clear. The limit is tested between groups only, so a group is not cut off before its ENDGRP, at
// the price of running past the limit by up to one group.
void WriteGroups(Writer& out, Random& random, List& list, long long until, unsigned& index) {
    std::string row;
    const std::vector<int> groupLayout = list.Layout(GroupColumns);
    out.Row(HeaderRow("!INVITEM", GroupColumns));
    // Declares the end mark that closes each group below.
    out.Row("!ENDGRP");
    while (out.Written() < until) {
        list.Clear();
        list["NAME"] = "Rock Fountain " + std::to_string(++index);
        list["REFNUM"] = std::to_string(index);
        list["TIMESTAMP"] = "934380927";
        list["INVITEMTYPE"] = "GRP";
        list["DESC"] = "Custom rock fountain, installed";
        list["TOPRINT"] = "Y";
        list["HIDDEN"] = "N";
        list["DELCOUNT"] = "0";
        list["USEID"] = "N";
        row.clear();
        list.AppendRow(row, "INVITEM", groupLayout);
        out.Row(row);
        // Two to five members.
        const unsigned members = 2 + random.Next(4);
        for (unsigned member = 0; member < members; ++member) {
            // The list is not cleared here: a member row keeps the group's number, timestamp and
            // flags, and replaces only name, type, description and quantity. The number in the
            // name lies between 1 and index, which was just raised and so is a valid bound.
            list["NAME"] = std::string(Pick(random, Products)) + " " + std::to_string(1 + random.Next(index));
            list["INVITEMTYPE"] = Pick(random, ItemTypes);
            list["DESC"].clear();
            list["QNTY"] = std::to_string(1 + random.Next(20));
            row.clear();
            list.AppendRow(row, "INVITEM", groupLayout);
            out.Row(row);
        }
        out.Row("ENDGRP");
    }
}

// The classes, customer types and the customers' field labels, which a
// real export holds between its items and its customers.
void WriteClassesAndTypes(Writer& out) {
    // Fixed rows without a random draw. The two customer types are those that FillCustomer puts in
    // CTYPE, so the spellings must stay alike.
    out.Row("!CLASS\tNAME\tREFNUM\tTIMESTAMP\tHIDDEN\tDELCOUNT");
    out.Row("CLASS\tLandscaping\t1\t934380912\tN\t0");
    out.Row("!CTYPE\tNAME\tREFNUM\tTIMESTAMP\tHIDDEN");
    out.Row("CTYPE\tCommercial\t1\t934380912\tN");
    out.Row("CTYPE\tResidential\t2\t934380912\tN");
    out.Row("!CUSTNAMEDICT\tINDEX\tLABEL\tCUSTOMER\tVENDOR\tEMPLOYEE");
    out.Row("!ENDCUSTNAMEDICT");
    // Fifteen entries, as many as the CUSTFLD columns of the modern customer layout, with empty
    // labels.
    for (int i = 0; i < 15; ++i) out.Row("CUSTNAMEDICT\t" + std::to_string(i) + "\t\tN\tN\tN");
    out.Row("ENDCUSTNAMEDICT");
}

// make is called with the generator and a number that starts at 1 for each list, and returns a
// finished row without its line end. The header is written even if the limit is already passed.
template <typename MakeRow>
void WriteRows(Writer& out, Random& random, const std::string& header, long long until, MakeRow make) {
    out.Row(header);
    for (unsigned index = 1; out.Written() < until; ++index) out.Row(make(random, index));
}

// The six lists in the order and the shares of a real export; the small
// lists between them as a real file has them.
void WriteAllLists(Writer& out, Random& random, const Options& options, long long target) {
    const long long start = out.Written();
    // Turns a running percentage into a file position. With start 200 and target 1,000,200,
    // upTo(36) is 360,200. The shares are the differences: accounts 14, items 22, customers 36,
    // vendors 15, employees 5, other names 4, and budgets the last 4. A list that runs over its
    // limit shortens the next one, so the total does not drift.
    auto upTo = [&](int percent) { return start + (target - start) * percent / 100; };
    WriteRows(out, random,
              "!ACCNT\tNAME\tREFNUM\tTIMESTAMP\tACCNTTYPE\tOBAMOUNT\tDESC\tACCNUM\tSCD\tBANKNUM\tEXTRA\tHIDDEN"
              "\tDELCOUNT\tUSEID",
              upTo(14), AccountRow);
    out.Row("!CUSTITEMDICT\tINDEX\tLABEL\tINUSE");
    out.Row("!ENDCUSTITEMDICT");
    for (int i = 0; i < 15; ++i) out.Row("CUSTITEMDICT\t" + std::to_string(i) + "\t\tN");
    out.Row("ENDCUSTITEMDICT");
    unsigned index = 0;
    WriteItems(out, random, options, upTo(36), index);
    WriteClassesAndTypes(out);
    // Numbers are distinct within a list only; customers start at 1 again, as the items did.
    index = 0;
    WriteCustomers(out, random, options, upTo(72), index);
    out.Row("!VTYPE\tNAME\tREFNUM\tTIMESTAMP\tHIDDEN");
    out.Row("VTYPE\tSuppliers\t1\t934380912\tN");
    WriteRows(out, random,
              "!VEND\tNAME\tREFNUM\tTIMESTAMP\tPRINTAS\tADDR1\tADDR2\tADDR3\tADDR4\tADDR5\tVTYPE\tCONT1\tCONT2"
              "\tPHONE1\tPHONE2\tFAXNUM\tEMAIL\tNOTE\tTAXID\tLIMIT\tTERMS\tNOTEPAD\tSALUTATION\tCOMPANYNAME"
              "\tFIRSTNAME\tMIDINIT\tLASTNAME\tCUSTFLD1\tCUSTFLD2\tCUSTFLD3\tCUSTFLD4\tCUSTFLD5\tCUSTFLD6\tCUSTFLD7"
              "\tCUSTFLD8\tCUSTFLD9\tCUSTFLD10\tCUSTFLD11\tCUSTFLD12\tCUSTFLD13\tCUSTFLD14\tCUSTFLD15\t1099\tHIDDEN"
              "\tDELCOUNT",
              upTo(87), VendorRow);
    WriteRows(out, random,
              "!EMP\tNAME\tREFNUM\tTIMESTAMP\tINIT\tADDR1\tADDR2\tADDR3\tADDR4\tADDR5\tCITY\tSTATE\tZIP\tSSNO"
              "\tPHONE1\tPHONE2\tEMAIL\tNOTE\tNOTEPAD\tFIRSTNAME\tMIDINIT\tLASTNAME\tSALUTATION\tCUSTFLD1\tCUSTFLD2"
              "\tCUSTFLD3\tCUSTFLD4\tCUSTFLD5\tCUSTFLD6\tCUSTFLD7\tCUSTFLD8\tCUSTFLD9\tCUSTFLD10\tCUSTFLD11"
              "\tCUSTFLD12\tCUSTFLD13\tCUSTFLD14\tCUSTFLD15\tHIDDEN\tDELCOUNT",
              upTo(92), EmployeeRow);
    WriteRows(out, random,
              "!OTHERNAME\tNAME\tREFNUM\tTIMESTAMP\tBADDR1\tBADDR2\tBADDR3\tBADDR4\tBADDR5\tPHONE1\tPHONE2\tFAXNUM"
              "\tEMAIL\tNOTE\tCONT1\tCONT2\tNOTEPAD\tSALUTATION\tCOMPANYNAME\tFIRSTNAME\tMIDINIT\tLASTNAME\tHIDDEN"
              "\tDELCOUNT",
              upTo(96), OtherNameRow);
    out.Row("!TERMS\tNAME\tREFNUM\tTIMESTAMP\tDISCPER\tSTDDUEDAYS\tSTDDISCDAYS\tDAYOFMONTHDUE\tDISCDAYOFMONTH"
            "\tDATEMINDAYS\tTERMSTYPE\tHIDDEN");
    out.Row("TERMS\tNet 30\t1\t934380912\t0.00\t30\t0\t0\t0\t0\t0\tN");
    out.Row("!BUD\tACCNT\tPERIOD\tAMOUNT\tAMOUNT\tAMOUNT\tAMOUNT\tSTARTDATE\tCLASS\tCUSTOMER");
    // Fixed rows fill up to the target, so the file ends less than one row past it once the lists
    // leave room. The header names AMOUNT four times, so a reader by name must cope with repeated
    // columns.
    while (out.Written() < target) {
        out.Row("BUD\tAdvertising\tMONTH\t\"1,250.00\"\t500.00\t500.00\t\"2,000.00\"\t1/1/2026\t\t");
    }
}

// Goes out before any list and counts towards the size asked for. The old and the modern row
// differ in the form of the date as well as in product and version.
void WriteExportHeader(Writer& out, const Options& options) {
    out.Row("!HDR\tPROD\tVER\tREL\tIIFVER\tDATE\tTIME\tACCNTNT\tACCNTNTSPLITTIME");
    if (options.modern) {
        out.Row("HDR\tQuickBooks Enterprise Solutions\tVersion 34.0D\tRelease R15P\t1\t2026-12-15\t1797385073\tN\t0");
    } else {
        out.Row(std::string("HDR\t") + (options.pro ? "QuickBooks Pro" : "QuickBooks Premier") + "\tVersion " +
                (options.version5 ? "5.0D" : "4.0D") + "\tRelease R1P\t1\t12/15/99\t945279000\tN\t0");
    }
}

int Usage() {
    std::fputs("usage: listxfr-generate [--pro] [--version5] customers|items MEGABYTES OUTPUT\n"
               "       listxfr-generate --modern customers|items|all MEGABYTES OUTPUT\n",
               stderr);
    // Kept apart from 1, which main returns when the output cannot be opened or closed.
    return 64;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    int arg = 1;
    // Options must come first: the loop ends at the first argument without a leading dash, and the
    // three after it are taken by position.
    for (; arg < argc && argv[arg][0] == '-'; ++arg) {
        if (std::strcmp(argv[arg], "--pro") == 0) options.pro = true;
        else if (std::strcmp(argv[arg], "--version5") == 0) options.version5 = true;
        else if (std::strcmp(argv[arg], "--modern") == 0) options.modern = true;
        else return Usage();
    }
    if (argc - arg != 3 || (options.modern && (options.pro || options.version5))) return Usage();
    const std::string_view list = argv[arg];
    if (list != "customers" && list != "items" && !(list == "all" && options.modern)) return Usage();
    // A megabyte is a million bytes here, so 5 means 5,000,000. Text that is no number gives 0,
    // and the file then holds only headers and the fixed rows.
    const long long target = std::atoll(argv[arg + 1]) * 1000LL * 1000LL;
    // Binary mode keeps the chosen line ends as they are on every platform. An existing file is
    // emptied.
    FILE* file = std::fopen(argv[arg + 2], "wb");
    if (file == nullptr) {
        std::perror(argv[arg + 2]);
        return 1;
    }
    // Old exports come from Windows with CR LF, today's with LF.
    Writer out(file, options.modern ? "\n" : "\r\n");
    WriteExportHeader(out, options);
    // One generator serves the whole run and is passed by reference; a copy would repeat the same
    // draws.
    Random random;
    unsigned index = 0;
    if (list == "all") {
        WriteAllLists(out, random, options, target);
    } else if (list == "customers") {
        // Version 5 has 18 rows before the customers' header row.
        if (options.version5) {
            // One header, one end declaration, 15 entries and one end row make the 18. They count
            // towards the target like other rows.
            out.Row("!CUSTNAMEDICT\tINDEX\tLABEL\tCUSTOMER\tVENDOR\tEMPLOYEE");
            out.Row("!ENDCUSTNAMEDICT");
            for (int i = 0; i < 15; ++i) out.Row("CUSTNAMEDICT\t" + std::to_string(i) + "\t\tN\tN\tN");
            out.Row("ENDCUSTNAMEDICT");
        }
        WriteCustomers(out, random, options, target, index);
    } else {
        // And 8 before the items' header row.
        if (options.version5) {
            out.Row("!CUSTITEMDICT\tINDEX\tLABEL\tINUSE");
            out.Row("!ENDCUSTITEMDICT");
            for (int i = 0; i < 5; ++i) out.Row("CUSTITEMDICT\t" + std::to_string(i) + "\t\tN");
            out.Row("ENDCUSTITEMDICT");
        }
        WriteItems(out, random, options, target, index);
    }
    // Closing writes out what is still buffered, so a full disk can show only now; the exit code
    // then is 1.
    return std::fclose(file) == 0 ? 0 : 1;
}
