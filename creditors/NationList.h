#pragma once
// The nations offered in a choice list, as the register's forms and the petty-cash boxes show them:
// an empty entry first, then each nation by its name in the session's language, its IDRNAZIONE as
// the entry's value and its country code in kCountryCodeRole.

#include <Qt>

class QComboBox;

namespace corvan {
class TDataSet;
}

namespace corvan::creditors {

inline constexpr int kCountryCodeRole = Qt::UserRole + 1;

// Fills the list from the open nations data set (IDRNAZIONE, DESNAZIONE, CODPAESE).
void FillNations(QComboBox* box, TDataSet* nations);
// The names again in the language the user switched to; the choice stays.
void RenameNations(QComboBox* box, TDataSet* nations);

} // namespace corvan::creditors
