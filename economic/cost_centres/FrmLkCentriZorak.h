#pragma once
// TFormLkCentriZorak: the sibling product's centres as a tree under "Centri di Gestione" and "Centri
// di Spesa", narrowed, while "Visualizza tutti" is cleared, to the centres that stand for those of
// the movement's own split; TFormLkCentriCorvan: the body's own centres, narrowed to those the
// management plan gives the movement's chapter; TFormLKAzioni (FrmLkAzioni.h) the actions.

#include "core/forms/AttributeDialog.h"
#include "economic/cost_centres/CentreTree.h"

class QCheckBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace corvan::economic {

class TCentreSearch;

class TFormLkCentriZorak : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    // `splitId`: the movement's sibling split header (may be empty). 1 and the centre chosen, or 2.
    static int ShowForm(const QString& splitId, QString& code, QString& nodeText);

    explicit TFormLkCentriZorak(const QString& splitId, QWidget* parent = nullptr);
    void FormShow();
    void CkBViewAllClick();
    void BtnConfermaClick();
    // The own split header of the movement, found by the sibling one (empty when none).
    QString OwnSplit() const { return m_ownSplit; }
    const TTree& Tree() const { return m_tree; }

    QCheckBox* CkBViewAll = nullptr;
    QTreeWidget* TreeViewAll = nullptr;
    QPushButton *BtnExpandAll = nullptr, *BtnCollapseSel = nullptr;
    TCentreSearch* Search = nullptr;
    TCVOraQuery *TmpQuery = nullptr, *QueryFlt = nullptr;
    QString ResultCode, ResultText;

protected:
    void retranslateUi() override;

private:
    QString m_splitId, m_ownSplit;
    TTree m_tree;
};

class TFormLkCentriCorvan : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    // `splitId`: the movement's own split header (may be empty). 1 with code and description, or 2.
    static int ShowForm(const QString& splitId, QString& code, QString& description);

    explicit TFormLkCentriCorvan(const QString& splitId, QWidget* parent = nullptr);
    void FormShow();
    void CkBViewAllClick();
    void BtnConfermaClick();
    // The condition of the chapter's centres (empty when none narrows the list).
    QString Restriction() const { return m_restriction; }

    QCheckBox* CkBViewAll = nullptr;
    QTreeWidget* DBTreeView = nullptr;
    TCentreSearch* Search = nullptr;
    TCVOraQuery *TmpQuery = nullptr, *QueryFlt = nullptr;
    QString ResultCode, ResultDescription;

protected:
    void retranslateUi() override;
    void done(int result) override;

private:
    QString m_splitId, m_restriction;
    QVariantHash m_values;
};

} // namespace corvan::economic
