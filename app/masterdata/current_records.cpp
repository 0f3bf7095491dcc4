/*
 * Empties the shared article, customer, supplier and lookup records, as at start-up.
 */
#include "app/masterdata/current_records.h"

namespace vendrana::masterdata {

void ResetCurrentRecords()
{
    CurrentArticle = {};
    CurrentCustomer = {};
    CurrentSupplier = {};
    RecordLookup = {};
}

} // namespace vendrana::masterdata
