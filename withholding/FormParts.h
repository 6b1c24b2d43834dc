#pragma once
// What the withholding forms share: the open procedure that makes the data module and the form and
// shows it modally, maximised, freeing both however it ends; the buttons whose caption is read again
// on a change of language (property "caption").

#include "core/data/SharedSession.h"
#include "invoices/VatTableForms.h"

#include <QPushButton>
#include <QString>
#include <memory>

namespace corvan::withholding {

template <class Form, class DataModule>
void ShowModal(const QString& caption, const QString& user, const QString& rights)
{
    auto dm = std::make_unique<DataModule>(SharedSession());
    Form form(dm.get());
    form.Setup(caption, user, rights);
    form.Open();
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
}

inline QPushButton* CaptionedButton(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setProperty("caption", QString::fromUtf8(caption));
    b->setAutoDefault(false);
    return b;
}

} // namespace corvan::withholding
