#pragma once
// TRegisterPrintForm: what the expenditure registers' print forms share: the side's print form,
// "Da"/"A" pairs of edits with their look-ups and descriptions, and
// the narrowing of the look-ups to the years of the criteria, and the choice of one act.

#include "core/controls/ControlsFwd.h"
#include "movements/SidePrintForm.h"

#include <QVariantHash>
#include <initializer_list>
#include <utility>

namespace corvan::expenditure {

class TRegisterPrintForm : public movements::TSidePrintForm {
    Q_OBJECT
public:
    // The act's key changed: its description in the memo, none for an empty key.
    void ActChanged();
    // "Elimina la selezione": no act.
    void RemoveAct();

    // The act chosen (hidden key), its description, and the button that removes it; only on the
    // forms that choose one.
    controls::TCVEdit* EdtIdAtto = nullptr;
    controls::TCVMemo* EdtDesAtto = nullptr;
    QPushButton* BtnDelCapI = nullptr;

protected:
    using TSidePrintForm::TSidePrintForm;

    // A look-up link, its edit validated over `source`.`field` and, with `label`, the label that
    // shows the edit's `shown` field.
    void Pair(QGridLayout* grid, int row, const char* link, const char* caption, controls::TCVEdit*& edit, const char* name, int digits,
              bool mandatory, TDataSource* source, const char* field, QLabel** label, const char* labelName, const char* shown,
              std::function<void()> click);
    // A chapter and its article chosen together over the plan's chapters of `app`.
    void ChapterPair(QGridLayout* grid, int row, const char* link, const char* caption, controls::TCVEdit*& chapter, const char* chapterName,
                     controls::TCVEdit*& article, const char* articleName, QLabel** label, const char* labelName, TDataSource* chapters,
                     bool mandatory, QWidget* year = nullptr);
    // The look-up over `source` writing its row into the controls; `fixed` are the fields it is held to.
    void LookUpInto(TDataSource* source, std::initializer_list<std::pair<QWidget*, const char*>> entries, QWidget* next = nullptr,
                    std::initializer_list<std::pair<const char*, QString>> fixed = {});
    // The choice of an act in `grid`: the look-up link `caption` over the acts of `acts`, the hidden
    // key, the memo of its description and the button that removes it.
    void ActChoice(QGridLayout* grid, const char* caption, TDataSource* acts);
    // A date picker with its caption.
    controls::TCVDBDateTime* DateEdit(QGridLayout* grid, int row, int column, const char* labelName, const char* caption, const char* name);

    // Option ESERCORSO, or 0.
    static int CurrentYearOption();
    // The query closed, back to `sql` when given, held to `filter` with `values` bound, opened.
    static void Narrow(TCVOraQuery* query, const QString& filter, const QVariantHash& values = {}, const QString& sql = QString());
    // Each pair of edits filled on both sides or on neither; else the message of a range given badly.
    bool PairsComplete(std::initializer_list<std::pair<QWidget*, QWidget*>> pairs);

private:
    TCVOraQuery* m_act = nullptr;
};

} // namespace corvan::expenditure
