// A program folder with a data folder, an application-data folder and a started data manager
// over them, for the tests of resources, tables and the data manager.
#pragma once

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "foundation/data/DataMgrServer.h"
#include "foundation/script/ScriptValInt.h"
#include "foundation/sys/SysFiles.h"
#include "foundation/data/SystemValues.h"
#include "testing/TempFolder.h"

struct DataMgrFixture {
    TempFolder dir;
    ScriptValInt values;
    std::unique_ptr<DataMgrServer> data;

    DataMgrFixture()
    {
        CreateDir(dir.Path() + "data");
        CreateDir(dir.Path() + "app");
        FillSystemValues(values, dir.Path() + "app\\", dir.Path(), "user");
    }
    ~DataMgrFixture() { Stop(); }

    std::string Data(const std::string& name) const { return dir.Native("data\\" + name); }

    // Copies a packed archive of the sample data (from the folder the build packs it into) into
    // the data folder; false when it is missing there or cannot be written.
    bool CopySample(const std::string& sampleFolder, const std::string& archive) const
    {
        std::ifstream in(sampleFolder + "/" + archive, std::ios::binary);
        if (!in)
            return false;
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream out(Data(archive), std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(out);
    }

    DataMgrServer& Start(const std::string& updater = "Dravin.dll")
    {
        data = std::make_unique<DataMgrServer>(&values);
        data->SetUpdaterLibrary(updater);
        data->Init();
        return *data;
    }
    void Stop()
    {
        if (data) {
            data->Shutdown();
            data.reset();
        }
    }
};
