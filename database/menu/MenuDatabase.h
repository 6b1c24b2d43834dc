#pragma once
// The menu of the body's schema: its nodes and leaves (each leaf a command code of the program), the
// rights of each user and of each group's profile on them, and the views by user that the main
// window reads (VWCFMENUNODI, VWCFMENUFOGLIE) and that the rights dialogs edit (VWCFMENUNODIPER,
// VWCFMENUFOGLIEPER by user, VWCFMENUNODIPROF, VWCFMENUFOGLIEPROF by group).
//
// Effective rights of a user on a node or leaf: the user's own row when there is one, otherwise the
// row of the user's group profile. An item is in the user's menu only when these rights begin with
// "1"; an item without any row is not. A node is shown only when its parent node (if any) is shown,
// and a leaf only when its node is: taking a folder away takes away everything under it.
//
// Multi-language texts (DESMENU, CAPTION, DESMENUFOGLIA) come out of the views as one value, the
// versions joined by "‡" in the order X, X__1, X__2, X__3; a text without any translation comes out
// plain, so that it shows in every language.
//
// The views read CFUTENTI and CFGRUTENTI of the module "core", which registering this one registers first.

#include <QString>

namespace corvan::db {

// Declares the module "menu" (tables, views, demo menu). Idempotent.
void RegisterMenuDatabase();

// Twenty "1": every right, the administrators' profile in the demo body.
inline const QString FullMenuRights = QString(20, QLatin1Char('1'));
// The demo profile of any other group: access, read and print.
inline const QString ReadPrintMenuRights = QStringLiteral("11000100000000000000");
// The demo body's administrators' group, which sees the whole menu.
inline constexpr qint64 AdministratorsGroup = 1;
// The node of the administration commands (users, options, log, schema), refused to other groups in
// the demo body.
inline constexpr qint64 AdministrationNode = 10;

} // namespace corvan::db
