#include "addressbook/store/person.h"

void CPerson::Clear() {
  for (std::string& field : fields_) field.clear();
}

const char* FieldName(std::size_t index) {
  static const char* const kNames[CPerson::kFieldCount] = {
      "FirstName",   "LastName",    "MiddleName",  "DisplayName", "Nickname",    "Email",
      "HomeStreet",  "HomeCity",    "HomeZip",     "HomeState",   "HomeCountry", "HomePhone",
      "HomeFax",     "HomeMobile",  "HomeWebPage", "WorkStreet",  "WorkCity",    "WorkZip",
      "WorkState",   "WorkCountry", "WorkWebPage", "WorkPhone",   "WorkFax",     "WorkMobile",
      "WorkCompany", "WorkJobTitle", "WorkDept",   "WorkOffice",  "Notes",
  };
  return index < CPerson::kFieldCount ? kNames[index] : "";
}
