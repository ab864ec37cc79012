// The mouse layer under every pet window. The left button drags the window, which wraps around
// the edges of the work area; with gestures on, a stroke drawn with the right button is drawn on
// the screen while it is made and, on release, classified into one of 29 named gestures. Both
// produce named window events through the graphics server: "closeshortcut" while dragging, the
// gesture's name when one is recognised.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "foundation/sys/BitMask.h"
#include "foundation/sys/WndObject.h"
#include "gfx/anim/GestureFeatures.h"
#include "gfx/anim/NeuralNet.h"

class WndGesture : public WndObject {
public:
    // Bits of the ability set.
    enum : uint32_t { kLeftDragBit = 2, kRightGestureBit = 4 };

    WndGesture();
    ~WndGesture() override;

    // Reads the network's weights from a data resource of exactly 8052 bytes and switches the
    // right-button gestures on; false (gestures left as they were) otherwise.
    bool LoadWeights(const char* resourceName);
    bool OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // The features of the stroke reduced to 17 points; false for a shorter stroke.
    bool ExtractFeatures();
    // Classifies the features; true with the gesture's name when the result is clear.
    bool Recognize(const char** name);
    // Draws the points as a red line that a second drawing erases again.
    static void DrawTrail(const std::vector<Gesture::StrokePoint>& points);

    bool CanDragLeft() const { return abilities_.Test(kLeftDragBit); }
    void SetDragLeft(bool on) { abilities_.Set(kLeftDragBit, on); }
    // Gestures work only with the ability bit set and the weights loaded.
    bool GesturesEnabled() const { return abilities_.Test(kRightGestureBit) && weightsLoaded_; }
    void SetGestures(bool on) { abilities_.Set(kRightGestureBit, on); }

    const Gesture::GestureStroke& GetStroke() const { return stroke_; }
    const Gesture::GestureFeatures& GetFeatures() const { return features_; }
    const Gesture::GestureResult* GetBest() const { return best_; }

protected:
    // The window's stored rectangle, which a drag starts from, and the way it stores a new place.
    virtual RECT GetStoredRect() const = 0;
    virtual void SetPos(int x, int y) = 0;
    // Puts the window where the stored rectangle says.
    virtual void MoveToStoredRect();

private:
    void FireEvent(const char* name, WPARAM wParam, LPARAM lParam);

    NeuralNet net_;
    Gesture::GestureStroke stroke_;
    std::vector<Gesture::StrokePoint> drawn_;
    Gesture::GestureFeatures features_ = {};
    Gesture::GestureResult best_[3];
    bool weightsLoaded_ = false;
    POINT anchor_ = {};
    fund::BitMask abilities_;
};
