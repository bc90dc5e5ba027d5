#pragma once

#include "addressbook/store/address_doc.h"
#include "addressbook/sync/sync_engine.h"

// Brings a sync's result (Zentalo's own sync) into the document, on the
// document's thread.
namespace zentalo::addressbook::sync {

// Applies every change of `result` at once, then tells the observers once.
// The contacts may have changed while the sync ran: a contact edited
// meanwhile is merged with the server's version (MergeFields, the edit
// kept), a contact the server removed but that was edited meanwhile stays
// and is sent anew by the next sync, and a contact removed meanwhile stays
// removed. Cards removed meanwhile stay for the next sync. Returns whether
// the document changed (the document is then marked modified).
bool ApplySyncResult(AddressDoc& doc, const SyncResult& result);

}  // namespace zentalo::addressbook::sync
