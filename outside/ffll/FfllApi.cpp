/*
 * Keeps fuzzy-logic engines in a table under integer indices and evaluates copies of them. A load
 * reads the stream into a string, checks its bytes, imports it and stores the engine with its
 * names; children are then cloned from that engine, given inputs and evaluated. The stored engine
 * serves only as the pattern for clones, so its own inputs are never set here. The functions
 * outside the anonymous namespace each take g_lock, while the helpers inside it rely on their
 * caller's: the mutex is not recursive, so a helper that called one of those functions would
 * deadlock.
 */
#include "outside/ffll/FfllApi.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "common/native/fuzzylite.h"
#include "outside/ffll/CMemFileStream.h"
#include "outside/ffll/FclDialect.h"

namespace {

// An index with a null engine is an empty model. A child's number is its place in the vector;
// children are not removed one by one, so a number holds until the model is closed.
struct Model {
    std::unique_ptr<fl::Engine> engine;
    std::vector<std::unique_ptr<fl::Engine>> children;
    std::vector<std::u16string> inputNames;
    std::u16string outputName;
};

std::mutex g_lock;
// Map nodes do not move when others are added or erased, so the name pointers handed out stay good
// while other models come and go.
std::map<int, Model> g_models;
// Counts up only, so the index of a closed model is not given out again.
int g_nextModel = 0;
std::string g_lastError;

std::u16string Wide(const std::string& name)
{
    // Variable names are identifiers: ASCII letters, digits and underscores.
    return std::u16string(name.begin(), name.end());
}

Model* Find(int model)
{
    auto found = g_models.find(model);
    return found == g_models.end() ? nullptr : &found->second;
}

fl::Engine* Child(int model, int child)
{
    Model* m = Find(model);
    if (!m || child < 0 || static_cast<size_t>(child) >= m->children.size())
        return nullptr;
    return m->children[static_cast<size_t>(child)].get();
}

bool ReadText(CMemFileStream& stream, std::string& text)
{
    if (static_cast<size_t>(stream.Length()) > FclDialect::kMaxText) {
        g_lastError = "the model is longer than " + std::to_string(FclDialect::kMaxText) + " bytes";
        return false;
    }
    stream.Seek(0);
    std::vector<char> line(FclDialect::kMaxLine);
    while (!stream.AtEnd()) {
        // For "abc\n" the position moves by 4 and strlen is 3, so 4 > 4 is false; for "a\0b\n" it
        // moves by 4 with strlen 1, and 4 > 2 refuses the text.
        const int start = stream.Position();
        if (!stream.ReadLine(line.data(), FclDialect::kMaxLine)) {
            g_lastError = "a line is longer than " + std::to_string(FclDialect::kMaxLine - 1) + " bytes";
            return false;
        }
        // A NUL byte would cut the line short where the stream goes on.
        if (static_cast<size_t>(stream.Position() - start) > std::strlen(line.data()) + 1) {
            g_lastError = "a NUL byte in the text";
            return false;
        }
        text += line.data();
        // A last line without "\n" gains one here, so the text can be a byte longer than the
        // stream.
        text += '\n';
    }
    return true;
}

// The imported engine when it is complete enough to evaluate: one output or more, every rule
// loaded, every operator the rules need present.
std::unique_ptr<fl::Engine> Import(const std::string& text)
{
    std::unique_ptr<fl::Engine> engine;
    try {
        engine.reset(fl::FclImporter().fromString(FclDialect::Normalise(text)));
    } catch (const std::exception& e) {
        g_lastError = e.what();
        return nullptr;
    } catch (...) {
        g_lastError = "the importer failed";
        return nullptr;
    }
    if (!engine)
        return nullptr;
    if (engine->numberOfOutputVariables() == 0) {
        g_lastError = "the model has no output";
        return nullptr;
    }
    std::size_t rules = 0;
    for (fl::RuleBlock* block : engine->ruleBlocks()) {
        for (fl::Rule* rule : block->rules()) {
            ++rules;
            // An unloaded rule may raise no exception, so each one has to be asked.
            if (!rule->isLoaded()) {
                g_lastError = "rule not understood: " + rule->getText();
                return nullptr;
            }
        }
    }
    if (rules == 0) {
        g_lastError = "the model has no rules";
        return nullptr;
    }
    std::string status;
    if (!engine->isReady(&status)) {
        g_lastError = "the model is incomplete: " + status;
        return nullptr;
    }
    return engine;
}

}  // namespace

int ffll_new_model()
{
    std::lock_guard<std::mutex> hold(g_lock);
    if (g_nextModel == std::numeric_limits<int>::max())
        return -1;
    const int index = g_nextModel++;
    g_models[index];
    return index;
}

int ffll_load_fcl_stream(int model, CMemFileStream* stream)
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_lastError.clear();
    std::string text;
    if (!stream) {
        g_lastError = "no stream";
        return -1;
    }
    if (!ReadText(*stream, text))
        return -1;
    std::string why;
    if (!FclDialect::Acceptable(text, &why)) {
        g_lastError = "refused: " + why;
        return -1;
    }
    // The text is checked first, so a bad text reports its own error even when the model is
    // unknown too.
    Model* m = Find(model);
    if (!m || m->engine) {
        g_lastError = "no such empty model";
        return -1;
    }
    fl::fuzzylite::setLogging(false);
    std::unique_ptr<fl::Engine> engine = Import(text);
    if (!engine)
        return -1;
    // The model is touched only after the import succeeded, so after a failed load it is still
    // empty and can be tried again.
    for (std::size_t i = 0; i < engine->numberOfInputVariables(); ++i)
        m->inputNames.push_back(Wide(engine->getInputVariable(i)->getName()));
    m->outputName = Wide(engine->getOutputVariable(0)->getName());
    m->engine = std::move(engine);
    return model;
}

int ffll_new_child(int model)
{
    std::lock_guard<std::mutex> hold(g_lock);
    Model* m = Find(model);
    if (!m || !m->engine)
        return -1;
    try {
        m->children.emplace_back(m->engine->clone());
    } catch (...) {
        return -1;
    }
    return static_cast<int>(m->children.size()) - 1;
}

int ffll_get_input_count(int model)
{
    std::lock_guard<std::mutex> hold(g_lock);
    Model* m = Find(model);
    return m ? static_cast<int>(m->inputNames.size()) : 0;
}

const char16_t* ffll_get_input_name(int model, int input)
{
    std::lock_guard<std::mutex> hold(g_lock);
    Model* m = Find(model);
    if (!m || input < 0 || static_cast<size_t>(input) >= m->inputNames.size())
        return nullptr;
    return m->inputNames[static_cast<size_t>(input)].c_str();
}

const char16_t* ffll_get_output_name(int model)
{
    std::lock_guard<std::mutex> hold(g_lock);
    Model* m = Find(model);
    return m && m->engine ? m->outputName.c_str() : nullptr;
}

int ffll_set_value(int model, int child, int input, double value)
{
    std::lock_guard<std::mutex> hold(g_lock);
    fl::Engine* engine = Child(model, child);
    if (!engine || input < 0 || static_cast<size_t>(input) >= engine->numberOfInputVariables())
        return -1;
    engine->getInputVariable(static_cast<std::size_t>(input))->setValue(value);
    return 0;
}

double ffll_get_output_value(int model, int child)
{
    std::lock_guard<std::mutex> hold(g_lock);
    fl::Engine* engine = Child(model, child);
    if (!engine)
        return std::nan("");
    try {
        // Each call evaluates afresh, so the result follows the inputs last set; an exception from
        // the engine also ends as NaN.
        engine->process();
        return engine->getOutputVariable(0)->getValue();
    } catch (...) {
        return std::nan("");
    }
}

int ffll_close_model(int model)
{
    std::lock_guard<std::mutex> hold(g_lock);
    // Erasing destroys the engine, the children and the name strings whose addresses were handed
    // out.
    return g_models.erase(model) ? 0 : -1;
}

std::string ffll_last_error()
{
    std::lock_guard<std::mutex> hold(g_lock);
    return g_lastError;
}
