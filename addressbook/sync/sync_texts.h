#pragma once

#include <cstddef>
#include <string>

// Every text the sync (Zentalo's own) shows or logs, in one place: the
// report's lines, the status bar's texts and the question about held
// deletions.
namespace zentalo::addressbook::sync {

struct SyncResult;
enum class DavStatus;

// Lines of the sync report (logged as "SyncReport: <line>").
std::string KeptBothReport(const std::string& name);
std::string NoCardReport(const std::string& href);
std::string CardTooLargeReport(const std::string& href);
std::string RefusedReport(const std::string& name);
std::string AccountFullReport();

// "Syncing 1,200 of 5,000 contacts..."
std::string SyncingText(std::size_t done, std::size_t total);
// What the status bar says after a sync: "Synced 14:05", what was held or
// refused, or why it did not go through. Empty for a cancelled sync.
std::string SyncEndText(const SyncResult& result, const std::string& clock);
// The question Sync Now asks about held deletions.
std::string HeldDeletionsQuestion(std::size_t onServer, std::size_t here);
// The file open is not the one the account syncs.
std::string NotSyncedFileText();
// How a failed request is named in the log ("SyncFailed: unreachable").
std::string FailureName(DavStatus status);

// 1234567 as "1,234,567".
std::string WithSeparators(std::size_t number);

}  // namespace zentalo::addressbook::sync
