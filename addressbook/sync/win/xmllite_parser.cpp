#include "addressbook/sync/win/xmllite_parser.h"

#include <windows.h>
#include <objidl.h>
#include <shlwapi.h>
#include <xmllite.h>

#include <vector>

#include "platform/scoped_handle.h"
#include "platform/text_edge.h"

namespace zentalo::addressbook::sync {
namespace {

struct ModuleTraits {  // LoadLibraryW
  using Handle = HMODULE;
  static Handle None() { return nullptr; }
  static bool IsValid(Handle h) { return h != nullptr; }
  static void Free(Handle h) { FreeLibrary(h); }
};
using ScopedModule = platform::ScopedHandleOf<ModuleTraits>;

// Releases a COM interface pointer once.
template <class T>
class ComOwner {
 public:
  ComOwner() = default;
  ComOwner(const ComOwner&) = delete;
  ComOwner& operator=(const ComOwner&) = delete;
  ~ComOwner() {
    if (p_ != nullptr) p_->Release();
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T** receive() { return &p_; }

 private:
  T* p_ = nullptr;
};

using CreateXmlReaderFunction = HRESULT(WINAPI*)(REFIID, void**, IMalloc*);

std::string HexCode(HRESULT hr) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out = "0x";
  for (int shift = 28; shift >= 0; shift -= 4) out += kDigits[(static_cast<unsigned long>(hr) >> shift) & 15];
  return out;
}

std::string Text(const wchar_t* text, UINT length) {
  return text == nullptr ? std::string() : platform::Narrow(std::wstring_view(text, length));
}

// Reads the reader's current node name pair.
bool NameOf(IXmlReader* reader, std::string& ns, std::string& name) {
  const wchar_t* text = nullptr;
  UINT length = 0;
  if (FAILED(reader->GetNamespaceUri(&text, &length))) return false;
  ns = Text(text, length);
  if (FAILED(reader->GetLocalName(&text, &length))) return false;
  name = Text(text, length);
  return true;
}

bool ReadAttributes(IXmlReader* reader, XmlElement& element) {
  HRESULT hr = reader->MoveToFirstAttribute();
  while (hr == S_OK) {
    const wchar_t* text = nullptr;
    UINT length = 0;
    // Namespace declarations are not attributes of the answer, and nothing
    // the sync reads carries a prefixed attribute.
    if (!reader->IsDefault() && SUCCEEDED(reader->GetPrefix(&text, &length)) && length == 0) {
      std::string ns;
      std::string name;
      if (!NameOf(reader, ns, name)) return false;
      const bool declaration = name == "xmlns" || ns == "http://www.w3.org/2000/xmlns/";
      if (SUCCEEDED(reader->GetValue(&text, &length)) && !declaration) {
        element.attributes.emplace_back(std::move(name), Text(text, length));
      }
    }
    hr = reader->MoveToNextAttribute();
  }
  return SUCCEEDED(hr) && SUCCEEDED(reader->MoveToElement());
}

}  // namespace

struct XmlLiteParser::Library {
  ScopedModule module;
  CreateXmlReaderFunction create = nullptr;
};

XmlLiteParser::XmlLiteParser() : library_(std::make_unique<Library>()) {
  library_->module.reset(LoadLibraryW(L"xmllite.dll"));
  if (library_->module) {
    // Through void*: FARPROC's signature is no function's real one.
    library_->create = reinterpret_cast<CreateXmlReaderFunction>(
        reinterpret_cast<void*>(GetProcAddress(library_->module.get(), "CreateXmlReader")));
  }
}

XmlLiteParser::~XmlLiteParser() = default;

bool XmlLiteParser::ok() const { return library_->create != nullptr; }

bool XmlLiteParser::Parse(std::string_view document, XmlElement& root, std::string& error) {
  root = XmlElement{};
  if (!ok()) {
    error = "XmlLite is not available";
    return false;
  }
  if (document.size() > 0xFFFFFFFFu) {
    error = "XML document too large";
    return false;
  }
  ComOwner<IStream> stream;
  *stream.receive() =
      SHCreateMemStream(reinterpret_cast<const BYTE*>(document.data()), static_cast<UINT>(document.size()));
  ComOwner<IXmlReader> reader;
  HRESULT hr = stream.get() == nullptr ? E_OUTOFMEMORY
                                       : library_->create(__uuidof(IXmlReader), reinterpret_cast<void**>(reader.receive()),
                                                          nullptr);
  if (SUCCEEDED(hr)) hr = reader->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Prohibit);
  if (SUCCEEDED(hr)) {
    // Not every XmlLite takes the depth limit; the tree is built without
    // recursion either way.
    reader->SetProperty(XmlReaderProperty_MaxElementDepth, kMaxXmlDepth);
    hr = reader->SetInput(stream.get());
  }
  if (FAILED(hr)) {
    error = "XmlLite could not start: " + HexCode(hr);
    return false;
  }

  std::vector<XmlElement*> open;  // the elements whose end is still to come
  bool haveRoot = false;
  XmlNodeType type = XmlNodeType_None;
  while ((hr = reader->Read(&type)) == S_OK) {
    switch (type) {
      case XmlNodeType_Element: {
        XmlElement element;
        if (!NameOf(reader.get(), element.ns, element.name)) {
          hr = E_FAIL;
          break;
        }
        const bool empty = reader->IsEmptyElement() != FALSE;
        if (!ReadAttributes(reader.get(), element)) {
          hr = E_FAIL;
          break;
        }
        XmlElement* placed = nullptr;
        if (open.empty()) {
          if (haveRoot) {
            hr = E_FAIL;
            break;
          }
          root = std::move(element);
          placed = &root;
          haveRoot = true;
        } else {
          // Only the innermost open element grows: the pointers to its
          // ancestors stay valid.
          open.back()->children.push_back(std::move(element));
          placed = &open.back()->children.back();
        }
        if (!empty) open.push_back(placed);
        if (open.size() > kMaxXmlDepth) hr = E_FAIL;
        break;
      }
      case XmlNodeType_EndElement:
        if (!open.empty()) open.pop_back();
        break;
      case XmlNodeType_Text:
      case XmlNodeType_CDATA:
      case XmlNodeType_Whitespace:
        if (!open.empty()) {
          const wchar_t* text = nullptr;
          UINT length = 0;
          if (SUCCEEDED(reader->GetValue(&text, &length))) open.back()->text += Text(text, length);
        }
        break;
      case XmlNodeType_DocumentType:
        hr = E_FAIL;  // refused even where the reader would let it through
        break;
      default:
        break;
    }
    if (FAILED(hr)) break;
  }
  if (FAILED(hr) || !haveRoot || !open.empty()) {
    UINT line = 0;
    reader->GetLineNumber(&line);
    error = "XML not readable (" + HexCode(FAILED(hr) ? hr : E_FAIL) + ", line " + std::to_string(line) + ")";
    root = XmlElement{};
    return false;
  }
  return true;
}

}  // namespace zentalo::addressbook::sync
