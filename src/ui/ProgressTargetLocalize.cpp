/*
 * Translates the term at start and passes it on as the progress text's prefix, with a space to
 * part it from what follows.
 */
#include "src/ui/ProgressTargetLocalize.h"

#include "host/engine/GameObject.h"
#include "host/localization/Localization.h"
#include "host/ui/ProgressText.h"
#include "src/core/DLog.h"

namespace prankcall {

void ProgressTargetLocalize::Start()
{
    _target = host::Ref<host::ProgressText>(GetGameObject().GetComponent<host::ProgressText>());
    // Without the text component nothing is translated; the error is logged and start ends
    // normally.
    if (!_target) {
        DLog::LogError("Missing component");
        return;
    }
    const std::string text = _localizedString.empty() ? "" : host::Localization::Instance().Translate(_localizedString);
    _target->SetPrefix(text + " ");
}

} // namespace prankcall
