// One thing a pet row shows for a while: a 2D animation, a 3D animation or a speech bubble. A
// timeline makes scenes from description names (CreateScene: the extension picks the kind) and
// places them; the graphics server plugs each into the row's viewer of the scene's kind (1 2D,
// 2 3D, 3 bubble, 4 2D effect), calls Update on every tick with the seconds since it was plugged
// and unplugs it when Update returns 0. This base holds what every kind shares: the flag the
// timeline reads, eight parameters, the frame sequence, the size, the text and the skip byte the
// frame sequence is stepped with, and the root of the drawables a 3D scene renders; the kinds
// override the virtual operations.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/core/WindowTypes.h"

#include "foundation/core/ObjBase.h"
#include "gfx/draw/DrawObj.h"
#include "gfx/server/AnimatorFrame.h"

class Archive;
class SceneViewerBase;

class Scene : public ObjBase {
public:
    static constexpr int kParamCount = 8;
    // The duration of a scene without timed drawables: the empty range (+65535, -65535).
    static constexpr float kNoDuration = -131070.0f;

    // kind: set by the factory; a scene made by name keeps 0 and is never plugged.
    explicit Scene(int kind = 0);
    ~Scene() override = default;

    // A new scene of the kind the name's extension gives (case counts): ".2d" a 2D scene (kind 1),
    // ".ef" a 2D effect (kind 4), ".ui" a speech bubble (kind 3), ".drw" a 3D scene (kind 2); null
    // for any other extension. Its text is the whole name; nothing is read.
    static Scene* CreateScene(const char* name);

    // Whether everything the scene draws has loaded: the root drawable and all below it.
    virtual bool IsReady();
    // Writes the scene, or reads it back when the archive reads: the text, the 32-bit flag as 0 or
    // 1, width and height truncated to integers, then the root drawable's tree. False when a read
    // ran out of bytes or holds a tree that cannot be read; the scene's own fields are then
    // unchanged and its drawables are gone.
    virtual bool Serialize(Archive& archive);
    // Milliseconds per frame (2D) or frames per second (3D); 0 here.
    virtual int FrameTiming();
    // Forgets the viewer.
    virtual void OnUnplug();
    // Remembers the viewer; 1.
    virtual int Attach(SceneViewerBase* viewer);
    // 0 when the scene is over, otherwise 2 (a new frame was drawn) or another non-zero value;
    // this base is always over.
    virtual int Update(SceneViewerBase* viewer, float seconds);
    virtual bool IsPrepared();
    virtual int GetKind();
    // The drawables released (animators, children and model of the root) and the parameters back
    // to 0.
    virtual void Reset();
    // Ready to be filled again; nothing here.
    virtual void Restart();
    // Starts what the scene needs before it can play; window receives completion. False here.
    virtual bool Prepare(HWND window);

    // A 3D scene's current frame and its frame cache; nothing here.
    virtual int GetFrameNumber();
    virtual const void* GetFramePixels();
    virtual std::string GetCachePath();

    // End minus start of the time the scene's drawables cover; kNoDuration without timed ones.
    float GetDuration();
    // Appends a drawable below the root (adding a reference).
    void AddDrawObj(DrawObj* child);
    DrawObj& GetRootDrawObj() { return root_; }

    void SetSize(float width, float height);
    float GetWidth() const { return width_; }
    float GetHeight() const { return height_; }
    // An index above 7 is ignored.
    void SetParam(int index, int32_t value);
    int32_t GetParam(int index) const;
    void SetFlag(uint8_t flag) { flag_ = flag; }
    uint8_t GetFlag() const { return flag_; }
    // Set by nothing but a serialised form read back.
    uint32_t GetLongFlag() const { return longFlag_; }
    void SetSkipCopies(uint8_t skip) { skipCopies_ = skip; }
    uint8_t GetSkipCopies() const { return skipCopies_; }
    void SetText(const std::string& text) { text_ = text; }
    const std::string& GetText() const { return text_; }
    // The global viewer (0 to 2) a scene of the global timeline goes to.
    void SetSlot(int32_t slot) { slot_ = slot; }
    int32_t GetSlot() const { return slot_; }
    // The pet row whose timeline holds the scene, set by the timeline before it prepares it; a 3D
    // scene's first frame goes to that row's frame observers only.
    void SetRow(int32_t row) { row_ = row; }
    int32_t GetRow() const { return row_; }
    SceneViewerBase* GetViewer() const { return viewer_; }
    AnimatorFrame& GetAnimatorFrame() { return frame_; }

protected:
    uint8_t kind_;
    uint8_t flag_ = 1;
    int32_t params_[kParamCount] = {};
    AnimatorFrame frame_;
    float width_ = 0.0f;
    float height_ = 0.0f;
    uint32_t longFlag_ = 0;
    std::string text_;
    uint8_t skipCopies_ = 0;
    int32_t slot_ = 0;
    int32_t row_ = 0;
    SceneViewerBase* viewer_ = nullptr;
    DrawObj root_;
};
