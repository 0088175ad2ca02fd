#pragma once
// The HUD map's list of the Map links that have fired, in firing order: the
// map draws a marker per target of each. A link on the list takes itself off
// when it goes, and a list that goes first lets its links know, so neither
// side ever reaches the other after its end. The HUD map entity derives from
// it. Main thread only.
#include <vector>

class krHUDLink;
class krScene;

class krHUDMapLinks
{
public:
    krHUDMapLinks() = default;
    krHUDMapLinks(const krHUDMapLinks&) = delete;
    krHUDMapLinks& operator=(const krHUDMapLinks&) = delete;
    virtual ~krHUDMapLinks();

    // Nothing when the link is on the list already.
    void AddLink(krHUDLink* link);
    // Nothing when the link is not on the list.
    void RemoveLink(krHUDLink* link);
    const std::vector<krHUDLink*>& GetLinks() const { return links_; }

    // The first HUD map entity of the scene, or null.
    static krHUDMapLinks* Find(krScene* scene);

private:
    std::vector<krHUDLink*> links_;
};
