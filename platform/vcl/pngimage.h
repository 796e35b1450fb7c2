// PNG pictures with alpha.
#pragma once

#include "platform/vcl/graphics.h"

#include <memory>

struct PngPixels;

class TPngImage : public TGraphic {
public:
    TPngImage();
    ~TPngImage() override;
    TPngImage(const TPngImage&) = delete;
    TPngImage& operator=(const TPngImage&) = delete;

    int Width() const override;
    int Height() const override;
    void Draw(TCanvas* canvas, const TRect& rect) override;
    bool LoadFromFile(const std::wstring& path) override;
    bool SaveToFile(const std::wstring& path) const override;
    // Reads PNG data held in memory; false when it is not a readable picture.
    bool LoadFromData(const void* data, std::size_t size);
    // Copies the picture into a 32-bit bitmap with alpha.
    void AssignTo(TBitmap& bitmap) const;
    using TGraphic::AssignTo;
    void Assign(const TBitmap& bitmap);
    void Assign(TPersistent* source) override;

private:
    std::unique_ptr<PngPixels> pixels_;
};
