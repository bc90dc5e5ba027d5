#pragma once

#include <string>
#include <string_view>

// A card as a CardDAV server's address-data element carries it, made a
// vCard again before the sync keeps it (Zentalo's own sync). Reading XML
// turns the card's CR LF into LF; servers that write each CR as a
// character reference (sabre/dav: Nextcloud, Baikal) meet readers that give
// a blank for it (Wine's XmlLite). A card kept so would go back to the
// server with every line ending in a blank, and be refused.
namespace zentalo::addressbook::sync {

// `text` with every line end (CR LF, LF alone, CR alone) made CR LF. When
// every line end of the text follows a blank, each of those blanks stood
// for a CR and is dropped (one before each line end); a blank before only
// some line ends is the card's own (a folded line may end in one) and stays.
std::string CardFromAddressData(std::string_view text);

// Whether `text` is a vCard at all: after a byte order mark and blank
// lines it begins with BEGIN:VCARD, and it holds END:VCARD (both in any
// case). An empty address-data, or a server's error page in its place, is
// no card.
bool IsVcard(std::string_view text);

}  // namespace zentalo::addressbook::sync
