/*
 * Runs chooseSceneGraph over a table of argument lists and environment values: a --renderer
 * argument outranks the environment, and a non-empty environment value outranks the software
 * default.
 */
#include "host/scene_graph_choice.h"

#include <gtest/gtest.h>

namespace plotwright::host {
namespace {

TEST(SceneGraphChoice, CommandLineThenEnvironmentThenSoftware) {
    const struct {
        std::vector<std::string> args;
        const char* environment;
        // nullopt is the answer to a --renderer whose value is unknown, empty or absent, kept
        // apart from the software default; `--renderers=gpu` counts as a different argument, so it
        // still gives software.
        std::optional<SceneGraph> chosen;
    } cases[] = {
        {{}, "", SceneGraph::software},
        {{"ü", "--flag"}, "", SceneGraph::software},
        {{}, "rhi", SceneGraph::fromEnvironment},
        {{}, "software", SceneGraph::fromEnvironment},
        {{"--renderer=gpu"}, "software", SceneGraph::gpu},
        {{"--renderer", "software"}, "rhi", SceneGraph::software},
        {{"--renderer=gpu", "--renderer=software"}, "", SceneGraph::software},
        {{"--renderer=opengl"}, "", std::nullopt},
        {{"--renderer="}, "", std::nullopt},
        {{"--renderer"}, "", std::nullopt},
        {{"--renderers=gpu"}, "", SceneGraph::software},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& arg : c.args) {
            shown += arg + " ";
        }
        EXPECT_EQ(chooseSceneGraph(c.args, c.environment), c.chosen)
            << shown << "with QT_QUICK_BACKEND=" << c.environment;
    }
}

}  // namespace
}  // namespace plotwright::host
