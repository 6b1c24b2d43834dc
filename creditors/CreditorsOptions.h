#pragma once
// The body's options (CFOPZIONI) as the register's forms read them, on the register's session: by
// name without regard to case, each language version of a joined value by its digit.

#include "print/PrintClass.h"

#include <optional>

namespace corvan::creditors {

class TServiziOptions : public print::OptionSource {
public:
    std::optional<QString> option(const QString& name, QChar language = QLatin1Char('0')) const override;
};

// The current-language text of an option; nullopt when the body has no such option.
std::optional<QString> BodyOption(const QString& name);

} // namespace corvan::creditors
