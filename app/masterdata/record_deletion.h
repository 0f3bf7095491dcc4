#pragma once
// Deleting the marked entry of a master or settings list with the Delete
// key: which list of which window deletes what. The rules (refusal,
// question, failure text) are in record_deletion_rules.h, the checks and the
// delete itself in record_deletion_store.h.
#include "app/masterdata/record_deletion_rules.h"
#include "app/masterdata/record_deletion_store.h"
#include "app/shell/user_rights.h"

#include <optional>
#include <vector>

namespace vendrana::masterdata {

struct DeleteCase {
    DeleteList list;
    int window;
    int control;
    // Report lists: the column holding the key; -1: a list box (the entry).
    int keyColumn;
    // The right a user needs to delete here; nullopt: none beyond opening the window.
    std::optional<UserRight> right;
    // Place numbers of a failed delete, without and with a language file;
    // shortWithLanguage: with a language file only the first line is shown.
    int failurePlace, failurePlaceWithLanguage;
    bool shortWithLanguage;
};

// Every list the Delete key serves, one row each.
const std::vector<DeleteCase>& DeleteCases();
// The case of `control` in `window`; nullptr when the Delete key does nothing there.
const DeleteCase* FindDeleteCase(int window, int control);

} // namespace vendrana::masterdata
