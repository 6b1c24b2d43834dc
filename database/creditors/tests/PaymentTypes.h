#pragma once
// The payment types of the register's reference data, one per kind, for the tests of the stored
// functions and of the payment forms alike.

#include <QString>

namespace corvan::db::creditors::testing {

inline const QString kBank = QStringLiteral("1");
inline const QString kPostal = QStringLiteral("2");
inline const QString kPayees = QStringLiteral("3");
inline const QString kOptionalPayees = QStringLiteral("4");
inline const QString kAssignment = QStringLiteral("5");

} // namespace corvan::db::creditors::testing
