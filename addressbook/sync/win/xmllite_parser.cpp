#include "addressbook/sync/win/xmllite_parser.h"

#include <windows.h>
#include <objidl.h>
#include <xmllite.h>

#include <algorithm>
#include <cstring>
#include <utility>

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

// Hands a text to the sink in pieces: a card's text is never converted
// whole beside XmlLite's own copy of it.
void TellText(XmlSink& sink, const wchar_t* text, UINT length) {
  constexpr UINT kPiece = 1u << 16;
  while (text != nullptr && length > 0) {
    UINT piece = std::min(length, kPiece);
    // A surrogate pair stays in one piece.
    if (piece < length && IS_HIGH_SURROGATE(text[piece - 1])) --piece;
    sink.Text(platform::Narrow(std::wstring_view(text, piece)));
    text += piece;
    length -= piece;
  }
}

// The document as XmlLite reads it: where it lies, without the copy a
// memory stream would make. It lives in the scope that reads and outlives
// the reader holding it, so its count of references never frees it.
class ViewStream final : public ISequentialStream {
 public:
  explicit ViewStream(std::string_view bytes) : bytes_(bytes) {}
  ViewStream(const ViewStream&) = delete;
  ViewStream& operator=(const ViewStream&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(iid, __uuidof(IUnknown)) || IsEqualIID(iid, __uuidof(ISequentialStream))) {
      *object = static_cast<ISequentialStream*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override { return --references_; }

  HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG size, ULONG* read) override {
    const std::size_t count = std::min<std::size_t>(size, bytes_.size() - at_);
    if (count > 0) std::memcpy(buffer, bytes_.data() + at_, count);
    at_ += count;
    if (read != nullptr) *read = static_cast<ULONG>(count);
    return count < size ? S_FALSE : S_OK;
  }
  HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG*) override { return STG_E_ACCESSDENIED; }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
  ULONG references_ = 1;
};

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

bool ReadAttributes(IXmlReader* reader, XmlAttributes& attributes) {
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
        attributes.emplace_back(std::move(name), Text(text, length));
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

XmlOutcome XmlLiteParser::ReadEvents(std::string_view document, XmlSink& sink, std::string& error) {
  if (!ok()) {
    error = "XmlLite is not available";
    return XmlOutcome::kNotReadable;
  }
  // Before the reader, which holds it: it is gone only after the reader.
  ViewStream stream(document);
  ComOwner<IXmlReader> reader;
  HRESULT hr = library_->create(__uuidof(IXmlReader), reinterpret_cast<void**>(reader.receive()), nullptr);
  if (SUCCEEDED(hr)) hr = reader->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Prohibit);
  if (SUCCEEDED(hr)) {
    // Not every XmlLite takes the depth limit; XmlParser::Read keeps it either way.
    reader->SetProperty(XmlReaderProperty_MaxElementDepth, kMaxXmlDepth);
    hr = reader->SetInput(&stream);
  }
  if (FAILED(hr)) {
    error = "XmlLite could not start: " + HexCode(hr);
    return hr == E_OUTOFMEMORY ? XmlOutcome::kTooLarge : XmlOutcome::kNotReadable;
  }

  XmlNodeType type = XmlNodeType_None;
  std::string ns;
  std::string name;
  while ((hr = reader->Read(&type)) == S_OK) {
    switch (type) {
      case XmlNodeType_Element: {
        XmlAttributes attributes;
        if (!NameOf(reader.get(), ns, name)) {
          hr = E_FAIL;
          break;
        }
        const bool empty = reader->IsEmptyElement() != FALSE;
        if (!ReadAttributes(reader.get(), attributes)) {
          hr = E_FAIL;
          break;
        }
        if (!sink.Start(ns, name, std::move(attributes))) {
          error = "XML refused";
          return XmlOutcome::kNotReadable;
        }
        // An empty element has no end of its own.
        if (empty) sink.End();
        break;
      }
      case XmlNodeType_EndElement:
        sink.End();
        break;
      case XmlNodeType_Text:
      case XmlNodeType_CDATA:
      case XmlNodeType_Whitespace: {
        const wchar_t* text = nullptr;
        UINT length = 0;
        if (SUCCEEDED(reader->GetValue(&text, &length))) TellText(sink, text, length);
        break;
      }
      case XmlNodeType_DocumentType:
        hr = E_FAIL;  // refused even where the reader would let it through
        break;
      default:
        break;
    }
    if (FAILED(hr)) break;
  }
  if (FAILED(hr)) {
    UINT line = 0;
    reader->GetLineNumber(&line);
    error = "XML not readable (" + HexCode(hr) + ", line " + std::to_string(line) + ")";
    return hr == E_OUTOFMEMORY ? XmlOutcome::kTooLarge : XmlOutcome::kNotReadable;
  }
  return XmlOutcome::kOk;
}

}  // namespace zentalo::addressbook::sync
