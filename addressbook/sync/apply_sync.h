#pragma once

#include "addressbook/store/address_doc.h"
#include "addressbook/sync/sync_engine.h"

// Brings a sync's batches and result (Zentalo's own sync) into the
// document, on the document's thread.
namespace zentalo::addressbook::sync {

// Applies one batch at once, then tells the observers each contact whose
// fields changed, each removed (from the last) and the new ones in one
// run, so that the window places them without starting over; more than a
// few removals are told as one replacement of all. Each change
// names its contact by id, so the contacts may have changed in any way
// while the sync ran: a contact edited meanwhile is merged with the
// server's version (MergeFields, the edit kept), a contact the server
// removed but that was edited meanwhile stays and is sent anew by the next
// sync, and a contact removed meanwhile stays removed (its card waiting
// for the next sync with the ETag the server gave last). Returns whether
// the document changed (it is then marked modified).
bool ApplySyncBatch(AddressDoc& doc, const SyncBatch& batch);
// The same for `count` batches in order, told as one.
bool ApplySyncBatches(AddressDoc& doc, const SyncBatch* batches, std::size_t count);

// Applies the result's batches, then its state (the token and ctag the
// server gave, when it reached them). Returns whether the document changed.
bool ApplySyncResult(AddressDoc& doc, const SyncResult& result);

}  // namespace zentalo::addressbook::sync
