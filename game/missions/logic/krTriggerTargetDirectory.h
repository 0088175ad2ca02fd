#pragma once
// A game's directory of trigger targets (game/base/krTargetDirectory.h) over
// the targets that entered it. The game that owns it outlives the targets it
// lists; should it go first, the targets still in it are told to forget it.
#include "game/base/krTargetDirectory.h"

class krTriggerTargetDirectory : public krTargetDirectory
{
public:
    krTriggerTargetDirectory() = default;
    ~krTriggerTargetDirectory() override;

    std::vector<int32_t> Bind(const krString& name, krTargetAttachment& object) override;
    void Unbind(std::span<const int32_t> ids, const krTargetAttachment& object) override;
    bool FindPosition(const krString& name, krVertex& position) const override;
    bool GetCurrentPose(krVertex& position, krQuaternion& orientation) const override;
};
