/*
 * Keeps one process-wide directory pointer; while none is set, TargetDirectory answers with a
 * static directory that binds nothing and finds nothing.
 */
#include "game/base/krTargetDirectory.h"

#include <utility>

namespace
{
class NoTargets : public krTargetDirectory
{
public:
    std::vector<int32_t> Bind(const krString&, krTargetAttachment&) override { return {}; }
    void Unbind(std::span<const int32_t>, const krTargetAttachment&) override {}
    bool FindPosition(const krString&, krVertex&) const override { return false; }
    bool GetCurrentPose(krVertex&, krQuaternion&) const override { return false; }
};

NoTargets s_noTargets;
krTargetDirectory* s_directory = nullptr;
} // namespace

krTargetDirectory& TargetDirectory()
{
    return s_directory ? *s_directory : s_noTargets;
}

krTargetDirectory* SetTargetDirectory(krTargetDirectory* directory)
{
    // Gives back the directory that was set before, null when there was none.
    return std::exchange(s_directory, directory);
}
