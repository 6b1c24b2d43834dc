#pragma once
// The foot of the invoice dialogs whose "Conferma" runs their own checks (and so may keep them open):
// the two buttons to the right, neither of them closing the dialog by itself.

#include <QBoxLayout>
#include <QPushButton>
#include <QString>

namespace corvan::invoices {

inline void OwnButtons(QWidget* dialog, QBoxLayout* outer, QPushButton*& confirm, QPushButton*& other, const char* otherName)
{
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    confirm = new QPushButton(dialog);
    confirm->setObjectName(QStringLiteral("BtnConferma"));
    other = new QPushButton(dialog);
    other->setObjectName(QString::fromLatin1(otherName));
    for (QPushButton* b : {confirm, other}) {
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    outer->addLayout(bar);
}

} // namespace corvan::invoices
