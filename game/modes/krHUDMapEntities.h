#pragma once
// The HUD map's list of the entities it shows besides its links: checkpoints
// put themselves on it and take themselves off, the rush start adds the cars.
// The map asks each listed entity for its marker (krGetHUDData). The HUD map
// entity derives from it. Main thread only.
#include <cstdint>
#include <unordered_set>
#include <vector>

class krScene;

class krHUDMapEntities
{
public:
    virtual ~krHUDMapEntities() = default;

    // Appends the id unless the list holds it.
    void AddOnce(int32_t id);
    // Removes the first occurrence; nothing when there is none.
    void RemoveFirst(int32_t id);
    bool Holds(int32_t id) const;
    const std::vector<int32_t>& GetShownIds() const { return shownIds_; }

    // The first HUD map entity of the scene, or null.
    static krHUDMapEntities* Find(krScene* scene);

private:
    std::vector<int32_t> shownIds_;
    // The same ids, asked on every addition: a rush start adds a whole grid, a level every checkpoint.
    std::unordered_set<int32_t> shown_;
};
