#pragma once
// TFormLKAzioni: the sibling product's objectives of a year ("OG"), each with its actions; one
// centre's only when a centre is given.

#include "core/forms/AttributeDialog.h"

class QTreeWidget;

namespace corvan::economic {

class TFormLKAzioni : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    // 1 with the action's id and title, or 2.
    static int ShowForm(const QString& centre, const QString& year, QString& actionId, QString& actionTitle);

    TFormLKAzioni(const QString& centre, const QString& year, QWidget* parent = nullptr);
    void FormShow();
    void BtnConfermaClick();

    QTreeWidget* DBTreeView = nullptr;
    TCVOraQuery *TmpQuery = nullptr, *TmpQueryDett = nullptr;
    QString ResultId, ResultTitle;

protected:
    void retranslateUi() override;
    void done(int result) override;

private:
    QString m_centre, m_year;
};

} // namespace corvan::economic
