#include "app/press_services.h"

#include "screen/messagebox.h"

ConversionRun ProgramPressServices::Convert(ListKind kind, const ConversionRequest& choices) {
    const char* input = choices.inputPath;
    const char* output = choices.outputPath;
    switch (kind) {
    case ListKind::Accounts: return ConvertAccounts(input, output);
    case ListKind::Customers: return ConvertCustomers(input, output, choices.jobCards);
    case ListKind::Vendors: return ConvertVendors(input, output);
    case ListKind::Employees: return ConvertEmployees(input, output);
    case ListKind::OtherNames: return ConvertOtherNames(input, output);
    case ListKind::Items:
        return ConvertItems(input, output, choices.assetAccount, choices.incomeAccount, choices.costAccount,
                            choices.ownItemAccounts);
    }
    ConversionRun run;
    run.result = ConversionResult::ListNotConverted;
    return run;
}

int ProgramPressServices::TellOutcome(std::uint16_t flags, const char* text) { return ScrMessageBox(flags, text); }
