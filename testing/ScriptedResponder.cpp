/*
 * Answers message boxes from a queue and keeps the responder it replaced, so nested instances must
 * end in reverse order.
 */
#include "testing/ScriptedResponder.h"

namespace corvan::testing {

ScriptedResponder::ScriptedResponder(QList<int> answers)
    : m_answers(std::move(answers))
{
    m_previous = SetMsgResponder(this);
}

ScriptedResponder::~ScriptedResponder()
{
    SetMsgResponder(m_previous);
}

int ScriptedResponder::answer(const MsgRequest& request)
{
    m_boxes.append(request);
    // With answers {1, 2}, a third box gets the default.
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    return DefaultResultForButtons(request.buttons);
}

} // namespace corvan::testing
