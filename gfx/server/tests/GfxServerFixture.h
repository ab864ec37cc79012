// A graphics server over a data folder of its own: "config.zip" with a "config.txt" made for the
// test and the gesture weights "gesture.ml" (zeros unless the test gives its own), a started data
// manager, a script server to register with, a recording HTML-renderer host (which starts the
// real Vantro.dll too, so that bubble viewers get their HTML control) and the renderer FELBIX.dll
// beside the test program. Also fake scenes that write their calls
// into a shared log.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "data/ZipBuilder.h"
#include "foundation/data/DataMgrServer.h"
#include "foundation/script/ScriptValInt.h"
#include "foundation/data/SystemValues.h"
#include "foundation/script/ScriptServer.h"
#include "foundation/sys/SysFiles.h"
#include "gfx/server/Scene.h"
#include "gfx/server/GfxClip.h"
#include "gfx/server/GfxServer.h"
#include "gfx/server/SceneViewerBase.h"
#include "gfx/server/VantroHost.h"
#include "testing/PngFixture.h"
#include "testing/TempFolder.h"

inline const char kSceneConfig[] =
    "[im]\r\nrealm=pets\r\n"
    "[scene]\r\nfps=12\r\nwidth=160\r\nheight=120\r\n"
    "[light1]\r\npos=0 -5 5\r\npower=2\r\n";

// Writes every call into a list the test reads.
using CallLog = std::vector<std::string>;

class RecordingVantro : public VantroHost {
public:
    explicit RecordingVantro(CallLog& log) : log_(log) {}
    bool starts = true;
    bool Initialize(HINSTANCE module) override
    {
        log_.push_back(module == GetModuleHandleA(nullptr) ? "Vantro.Initialize program" : "Vantro.Initialize other");
        started_ = starts && VantroHost::Program().Initialize(module);
        return starts;
    }
    void Uninitialize() override
    {
        log_.push_back("Vantro.Uninitialize");
        if (started_)
            VantroHost::Program().Uninitialize();
        started_ = false;
    }

private:
    CallLog& log_;
    bool started_ = false;
};

// Vantro.dll started for the program's module while it lives: its HTML control's class exists.
struct VantroStarted {
    VantroStarted() { started = VantroHost::Program().Initialize(GetModuleHandleA(nullptr)); }
    ~VantroStarted()
    {
        if (started)
            VantroHost::Program().Uninitialize();
    }
    bool started = false;
};

// A scene of any kind that lives for `frames` updates returning 2, then returns 0.
class FakeScene : public Scene {
public:
    FakeScene(CallLog& log, const std::string& name, int kind, int frames = 1000)
        : Scene(kind), log_(log), frames_(frames)
    {
        SetText(name);
        SetSize(64.9f, 32.2f);
    }
    ~FakeScene() override { Note("delete"); }

    void OnUnplug() override
    {
        Note("OnUnplug");
        Scene::OnUnplug();
    }
    int Attach(SceneViewerBase* viewer) override
    {
        Note("Attach");
        return Scene::Attach(viewer);
    }
    int Update(SceneViewerBase*, float) override
    {
        Note("Update");
        return frames_-- > 0 ? 2 : 0;
    }
    void Reset() override
    {
        Note("Reset");
        Scene::Reset();
    }
    int GetFrameNumber() override { return 7; }
    const void* GetFramePixels() override { return this; }

private:
    void Note(const char* what) { log_.push_back(GetText() + "." + what); }

    CallLog& log_;
    int frames_;
};

// Counts the notices of a frame observer.
class RecordingObserver : public GfxServer::SlotDataInspector {
public:
    explicit RecordingObserver(CallLog& log) : log_(log) {}
    void OnFrameInfo(const char* name, int width, int height, int bytesPerPixel, bool begin, bool end) override
    {
        log_.push_back(std::string("info ") + name + " " + std::to_string(width) + "x" + std::to_string(height) + "x" +
                       std::to_string(bytesPerPixel) + (begin ? " begin" : "") + (end ? " end" : ""));
    }
    void OnFrameData(int frame, const void*) override { log_.push_back("data " + std::to_string(frame)); }

private:
    CallLog& log_;
};

// A bubble skin like the sample's: an opaque frame in an orange no text or window here has, with a
// clear hole where the bubble lies.
constexpr uint32_t kFrameColour = 0xE08020u;
inline std::string FramePng()
{
    std::vector<uint32_t> argb(24 * 16, 0xFF000000u | kFrameColour);
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 20; ++x)
            argb[size_t(y) * 24 + x] = 0;
    return felbix_test::EncodePng(24, 16, argb);
}

// The skin record of FramePng() as "images/frame.png" of the fixture's data.
inline SkinInfo FrameSkin()
{
    SkinInfo skin;
    skin.name = "frame";
    skin.path = "images/frame.png";
    skin.width = 24;
    skin.height = 16;
    skin.left = 4;
    skin.top = 4;
    skin.right = 20;
    skin.bottom = 12;
    return skin;
}

struct GfxServerFixture {
    TempFolder dir;
    ScriptValInt values;
    ScriptServer script{nullptr};
    std::unique_ptr<DataMgrServer> data;
    CallLog log;
    RecordingVantro vantro{log};
    std::unique_ptr<GfxServer> server;

    // config: the text of "config.txt"; null leaves it out of "config.zip". gestureWeights: the
    // bytes of "gesture.ml".
    explicit GfxServerFixture(const char* config = kSceneConfig, const std::string& gestureWeights = ZeroWeights(),
                              const std::vector<std::pair<std::string, std::string>>& moreEntries = {})
    {
        CreateDir(dir.Path() + "data");
        CreateDir(dir.Path() + "app");
        FillSystemValues(values, dir.Path() + "app\\", dir.Path(), "user");
        ZipBuilder zip;
        zip.Add("images/face.png", "not really a picture");
        zip.Add("gesture.ml", gestureWeights);
        for (const auto& entry : moreEntries)
            zip.Add(entry.first, entry.second);
        if (config)
            zip.Add("config.txt", config, ZipBuilder::kDeflated, DataMgrServer::kDefaultArchivePassword);
        zip.Save(dir.Native("data\\config.zip"));
        data = std::make_unique<DataMgrServer>(&values);
        data->Init();
        server = std::make_unique<GfxServer>(nullptr, 4, data.get(), &script, &vantro);
    }
    ~GfxServerFixture()
    {
        if (server) {
            server->Shutdown();
            server.reset();
        }
        data->Shutdown();
    }

    static std::string ZeroWeights() { return std::string(8052, '\0'); }

    // A ready timeline of the given scenes at the given times.
    static GfxClip* Clip(std::vector<std::pair<float, Scene*>> keys)
    {
        auto* clip = new GfxClip;
        for (auto& key : keys)
            clip->AddScene(key.first, key.second);
        clip->SetState(GfxClip::kReady);
        return clip;
    }

    size_t Count(const std::string& line) const
    {
        size_t n = 0;
        for (const std::string& entry : log)
            n += entry == line;
        return n;
    }
    const GfxServer::ViewerEntry& Entry(int row, int index) const { return server->GetRow(row)->viewers[index]; }
};
