#pragma once
// TSidePrintForm: the print form of either side's registers (commitments, liquidations and payment
// orders; assessments and collection orders): the print form on the body's session and call object
// of the general module, with the print functions of the side's package, and the open procedure of a
// form on a data module of its own.

#include "print/PrintForm.h"

namespace corvan::movements {

class TSidePrintForm : public print::TPrintForm {
    Q_OBJECT
protected:
    TSidePrintForm(const char* objectName, bool customTemplates, const QString& package, QWidget* parent);

    // The body's session of the general module (null before the log-in).
    static TCVOraSession* GeneralSession();
    // The shared look-ups of the general module back to their own texts, before a form narrows them.
    static void RestoreLookUps();

    // The open procedure of a form on a data module of its own, made on the body's session and freed
    // with the form.
    template <class Form, class Data>
    static void RunOn(const QString& caption, const QString& user)
    {
        Data data(GeneralSession());
        RunForm<Form>(caption, user, &data);
    }
};

} // namespace corvan::movements
