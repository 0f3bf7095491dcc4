// The search keys and buttons reach the master-data searches (the article
// and customer searches through the loop's seams); the current records are
// reset with the rest of the process state.
#include "app/loop/handler_installers.h"
#include "app/loop/loop_procedures.h"
#include "app/loop/process_state.h"
#include "app/loop/seams.h"
#include "app/masterdata/current_records.h"
#include "app/masterdata/search_dialogs.h"

namespace vendrana::loop {

namespace {
void RegisterCurrentRecordsReset()
{
    RegisterProcessStateReset("masterdata.current_records", [] { masterdata::ResetCurrentRecords(); });
}

// Registered at start as well, so that a process-state reset before the
// handlers are installed clears the records too.
[[maybe_unused]] const bool searchStateResetRegistered = (RegisterCurrentRecordsReset(), true);
} // namespace

void InstallSearchHandlers()
{
    RegisterCurrentRecordsReset();
    LoopSeams.RunArticleSearchDialog = [](int target) {
        masterdata::RunArticleSearchDialog(masterdata::ArticleSearchRequestFor(target));
    };
    LoopSeams.RunCustomerSearchDialog = [](int target) {
        masterdata::RunCustomerSearchDialog(masterdata::CustomerSearchRequestFor(target));
    };
}

void RunSupplierSearch(int target)
{
    masterdata::RunSupplierSearchDialog(masterdata::SupplierSearchRequestFor(target));
}

} // namespace vendrana::loop
