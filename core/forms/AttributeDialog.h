#pragma once
// TAttributeDialog: what the small dialogs that change one attribute of a row share. They write
// nothing: "Conferma" closes with 1, "Annulla" and the window's close with 2, and the open procedure
// hands the values back only with 1, for the caller to store.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"

#include <QDialog>
#include <functional>

class QBoxLayout;
class QPushButton;

namespace corvan::forms {

class TAttributeDialog : public QDialog {
    Q_OBJECT
public:
    // Tests run the dialogs through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<int(TAttributeDialog&)>;
    static Driver SetDriver(Driver driver);

    QPushButton* BtnConferma = nullptr;
    QPushButton* BtnAnnulla = nullptr;

    void reject() override { done(2); }

protected:
    explicit TAttributeDialog(const QString& objectName, QWidget* parent = nullptr);
    // Puts "Conferma" and "Annulla" at the foot of the layout.
    void addButtons(QBoxLayout* layout);
    // Shows the dialog modally (or through the driver) and returns the result.
    int run();
    // The code edit and the look-up combo on the same rows: typing a code positions the combo on the
    // row whose key it is (none when no row has it), choosing a row writes its key into the edit.
    void linkCode(controls::TCVEdit* edit, controls::TCVDBLookupCombo* combo);
    // A look-up query of the dialog on the session of the shared look-ups, with its
    // source; `languages` are its language-dependent columns.
    TCVOraQuery* lookup(const char* name, const QString& sql, const QStringList& languages, TDataSource** source,
                        const QString& key);
    // The call object of the body's session.
    static TCVStoredProc* proc();
    // Moves to the row whose field holds the text (compared as text); stays put and returns false
    // when none does.
    static bool locateText(TDataSet* dataSet, const QString& field, const QString& text);
    void changeEvent(QEvent* event) override;
    virtual void retranslateUi();
};

} // namespace corvan::forms
