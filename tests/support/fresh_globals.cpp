// Every test starts from the engine's built-in layers, tags and time, an animation library
// that has loaded nothing and follows the current content, and no published display fields,
// whatever ran before it in the same process (ctest runs each test alone; a plain run of the binary does not).
#include <gtest/gtest.h>

#include "platform/anim/anim_library.h"
#include "platform/scene/layers.h"
#include "platform/scene/time.h"
#include "ui/field_query.h"

namespace {

class FreshGlobals : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        tw::Layers::ResetToDefaults();
        tw::Tags::ResetToDefaults();
        tw::Time::Reset();
        tw::AnimationLibrary::Get().Reset();
        tw::FieldQuery::ClearAll();  // published values live for the process, as in the game
    }
};

const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshGlobals);
    return true;
}();

}  // namespace
