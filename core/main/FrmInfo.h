#pragma once
// The about box TFormInfo ("Informazioni su @-Corvan") and the integrations dialog TFormDlgHint.

#include <QDialog>

class QLabel;
class QTreeWidget;

namespace corvan {

class TFormInfo : public QDialog {
    Q_OBJECT
public:
    explicit TFormInfo(QWidget* parent = nullptr);
    static void ShowDialog(QWidget* parent = nullptr);

    QLabel* LVersione = nullptr;
    QLabel* LVersioneDb = nullptr;
    QLabel* LVersioneOracle = nullptr;
    QLabel* LType = nullptr;
    QLabel* LEnte = nullptr;
    QLabel* LUtente = nullptr;
    QLabel* Label5 = nullptr;
    QTreeWidget* fcTreeView1 = nullptr;

    // The remote-assistance request's address, with the body and the user appended.
    QString AssistanceAddress() const;

private:
    void fill();
protected:
    // Sets the captions again in the language now loaded (also on a language change).
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
};

class TFormDlgHint : public QDialog {
    Q_OBJECT
public:
    explicit TFormDlgHint(QWidget* parent = nullptr);
    static void ShowDialog(QWidget* parent = nullptr);
};

} // namespace corvan
