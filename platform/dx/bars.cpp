/*
 * Appends captioned bars that the manager owns; a returned pointer stays valid as the list grows.
 */
#include "platform/dx/bars.h"

TdxBar* TdxBarManager::AddBar(const std::wstring& caption)
{
    bars_.push_back(std::make_unique<TdxBar>());
    bars_.back()->SetCaption(caption);
    return bars_.back().get();
}
