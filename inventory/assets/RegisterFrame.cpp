#include "inventory/assets/RegisterFrame.h"

#include "core/controls/CVStatusBar.h"
#include "core/table/RightsPanel.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace corvan::inventory {

QHBoxLayout* RegisterCommandRow(QWidget* owner, TrFunction tr, std::initializer_list<RegisterCommand> commands,
                                std::initializer_list<RegisterCommand> moves)
{
    auto* row = new QHBoxLayout;
    const auto add = [&](const RegisterCommand& c) {
        c.button = new QPushButton(owner);
        c.button->setObjectName(QString::fromLatin1(c.name));
        TrCaption(c.button, c.caption, tr);
        row->addWidget(c.button);
    };
    for (const RegisterCommand& c : commands)
        add(c);
    row->addStretch();
    for (const RegisterCommand& c : moves)
        add(c);
    return row;
}

controls::TCVStatusBar* RegisterStatusBar(QWidget* owner, const QString& rights, const QString& user)
{
    table::TRightsBarLayout layout;
    layout.rightsWidth = 200;
    layout.userWidth = 200;
    layout.modeWidth = 120;
    controls::TCVStatusBar* bar = table::NewRightsStatusBar(owner, layout);
    table::ShowRightsAndUser(bar, rights, user, table::UserBlanks::Two);
    return bar;
}

} // namespace corvan::inventory
