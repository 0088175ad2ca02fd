#pragma once
// The menu function that answers an item's text and image from the language
// table: the text is the language text of "TextKey" followed by "Key", handed
// on to the function "TextFunc" names; the image is loaded from that language
// text followed by "Name", kept in one program-wide cache by path (letter case
// ignored) and handed on to "ImageFunc". A click empties the cache, so the
// next requests load the images again. Items only borrow the textures. Main
// thread only.
#include "engine/menu/krMenuFuncMessages.h"
#include "engine/menu/krMenuFunction.h"

class krTextKey : public krMenuFunction
{
    KR_CLASS(krTextKey, krMenuFunction)
public:
    static void DeclareMessages(krMessageDeclarer<krTextKey>& messages)
    {
        messages.Handle<krMenuText, &krTextKey::OnText>();
        messages.Handle<krMenuImage, &krTextKey::OnImage>();
        messages.Handle<krMenuClicked, &krTextKey::OnClicked>();
    }

    virtual void OnText(krMenuTextData& record);
    virtual void OnImage(krMenuImageData& record);
    virtual void OnClicked(krMenuCallData& record);
};

// The paths the image cache holds now.
size_t TextKeyImageCount();
// Lets go of every image of the cache (a click does, and the program before
// its devices end).
void ClearTextKeyImages();
