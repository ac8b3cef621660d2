/*
 * Builds small tab-separated list exports, runs one conversion with fixed options and judges the
 * text that comes out. An export is the fixed header rows, the list's own header row and then
 * numbered records, so equal arguments give equal bytes. ConvertFile turns a sample into a request
 * and passes it on with the caller's sink and tuning. The file helpers work in binary, so line
 * ends stay as written, while the scratch folder lasts for one test and the switched file-system
 * user for one scope.
 */
#include "reliability_fixture.h"

#include <sys/fsuid.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "convert/TransferThread.h"
#include "convert/engine.h"
#include "support/text.h"

const ListSample ListSamples[7] = {
    {"accounts", ListKind::Accounts, 0},       {"customers", ListKind::Customers, 0},
    {"customers", ListKind::Customers, 1},     {"vendors", ListKind::Vendors, 0},
    {"employees", ListKind::Employees, 0},     {"other-names", ListKind::OtherNames, 0},
    {"items", ListKind::Items, 0},
};

namespace {

const char* HeaderRow(ListKind kind) {
    switch (kind) {
        case ListKind::Accounts: return "!ACCNT\tNAME\tREFNUM\tTIMESTAMP\tACCNTTYPE\tOBAMOUNT\n";
        case ListKind::Customers: return "!CUST\tNAME\tREFNUM\tTIMESTAMP\tBADDR1\tBADDR2\n";
        case ListKind::Vendors: return "!VEND\tNAME\tREFNUM\tTIMESTAMP\tPRINTAS\tADDR1\n";
        case ListKind::Employees: return "!EMP\tNAME\tREFNUM\tTIMESTAMP\tINIT\tADDR1\n";
        case ListKind::OtherNames: return "!OTHERNAME\tNAME\tREFNUM\tTIMESTAMP\tBADDR1\n";
        case ListKind::Items: return "!INVITEM\tNAME\tREFNUM\tTIMESTAMP\tINVITEMTYPE\tDESC\n";
    }
    return "";
}

// Record number i of the list; every fourth customer is a job.
std::string RecordRow(ListKind kind, int i) {
    const std::string n = std::to_string(i);
    switch (kind) {
        case ListKind::Accounts: return "ACCNT\tAccount " + n + "\t\t\tBANK\t\"1," + n + ".50\"\n";
        case ListKind::Customers:
            // For i = 4 the name is "Customer 4:Job 4", and no plain "Customer 4" row comes before
            // it; the row also stops after the first address column.
            if (i % 4 == 0) return "CUST\tCustomer " + n + ":Job " + n + "\t\t\tBill " + n + "\n";
            return "CUST\tCustomer " + n + "\t\t\tBill " + n + "\t" + n + " Main St\n";
        case ListKind::Vendors: return "VEND\tVendor " + n + "\t\t\tVendor " + n + " Inc\t1 Dock Rd\n";
        case ListKind::Employees: return "EMP\tEmployee " + n + "\t\t\tE" + n + "\t2 Oak Ave\n";
        case ListKind::OtherNames: return "OTHERNAME\tOther " + n + "\t\t\tOwner " + n + "\n";
        case ListKind::Items:
            return "INVITEM\tItem " + n + "\t\t\tINVENTORY\tThing " + n + "\t\tSales\tAsset\tCOGS\t1\t2\t$" +
                   n + ".25\t1.00\tY\n";
    }
    return "";
}

}  // namespace

std::string ExportHead(ListKind kind) {
    return std::string("!HDR\tPROD\tVER\tREL\tIIFVER\tDATE\tTIME\n") +
           "HDR\tQuickBooks Pro\tVersion 4.0\tRelease R1\t1\t1/1/99\t0\n" + HeaderRow(kind);
}

std::string SampleExport(ListKind kind, int count) {
    std::string text = ExportHead(kind);
    for (int i = 1; i <= count; ++i) text += RecordRow(kind, i);
    return text;
}

std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}

std::uint64_t HashFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    // Zero stands for a file that cannot be opened; an empty file returns the starting value below
    // instead, so the two differ.
    if (!file) return 0;
    std::uint64_t hash = 14695981039346656037ull;
    char chunk[65536];
    // The last read usually comes up short and fails, yet gcount still holds its bytes: 70000
    // bytes arrive as 65536, then 4464, and the third read ends the loop.
    while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
        for (std::streamsize i = 0; i < file.gcount(); ++i) {
            // Without the cast, a byte of 0x80 or more could be sign-extended and flip the upper
            // bits of the hash.
            hash = (hash ^ static_cast<unsigned char>(chunk[i])) * 1099511628211ull;
        }
    }
    return hash;
}

// On a problem, lines holds the number of good lines before it. Empty input yields no problem and
// zero lines, so a caller expecting records must look at lines too.
std::string ImportFileProblem(const std::string& bytes, std::int64_t& lines) {
    lines = 0;
    long columns = -1;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) return "line " + std::to_string(lines + 1) + " has no CR LF";
        const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(start);
        const auto last = bytes.begin() + static_cast<std::ptrdiff_t>(end);
        // The search stopped at the first CR LF pair, so what is left to find is a lone one:
        // "a\r\r\n" ends at its second CR and leaves the first inside the line.
        if (std::find_if(first, last, [](char c) { return c == '\r' || c == '\n'; }) != last) {
            return "line " + std::to_string(lines + 1) + " holds a stray CR or LF";
        }
        const long tabs = static_cast<long>(std::count(first, last, '\t'));
        if (columns < 0) columns = tabs;
        if (tabs != columns) return "line " + std::to_string(lines + 1) + " has other columns";
        ++lines;
        start = end + 2;
    }
    return {};
}

AsUnprivilegedUser::AsUnprivilegedUser() {
    if (::geteuid() != 0) return;
    ::setfsgid(UnprivilegedUser);
    ::setfsuid(UnprivilegedUser);
    m_switched = true;
}

AsUnprivilegedUser::~AsUnprivilegedUser() {
    // Root's ids can be put back outright because the constructor switches only when the effective
    // user is 0. They belong to the thread, so the object must be destroyed on the thread that
    // made it.
    if (!m_switched) return;
    ::setfsuid(0);
    ::setfsgid(0);
}

ConversionResult ConvertFile(const ListSample& sample, const std::filesystem::path& input,
                             const std::filesystem::path& output, ProgressSink& sink, const RunTuning& tuning) {
    ConversionRequest request;
    const ConversionResult paths = SetRequestPaths(request, input.c_str(), output.c_str());
    if (paths != ConversionResult::Converted) return paths;
    request.jobCards = sample.jobCards;
    CopyText(request.assetAccount, RequestAccountSize, "1-4100");
    CopyText(request.incomeAccount, RequestAccountSize, "4-1100");
    CopyText(request.costAccount, RequestAccountSize, "5-5100");
    return CreateAndRunConverter(sample.kind, request, sink, tuning);
}

std::size_t StreamHalfBytes(std::size_t bufferBytes) {
    const std::size_t size = bufferBytes != 0 ? bufferBytes : StreamBufferSize;
    std::vector<char> buffer(size);
    return SplitInHalves(buffer.data(), size).capacity;
}

void ScratchFolderTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("listxfr-rel-") + std::to_string(::getpid()) + "-" +
                       info->test_suite_name() + "-" + info->name();
    // Names of parameterised tests contain slashes, which would otherwise turn the folder name
    // into nested folders.
    std::replace(name.begin(), name.end(), '/', '-');
    m_folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(m_folder);
}

void ScratchFolderTest::TearDown() {
    std::error_code ignored;
    // An entry gets its owner rights before the iterator steps into it, so a folder the test
    // locked can be opened and emptied.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder, ignored)) {
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(m_folder, ignored);
}
