#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

// A method called on the animator's object when the state's time passes `time` (seconds).
struct AnimationEvent {
    float time = 0;
    std::string method;
    bool hasArg = false;
    std::string arg; // converted to what the receiving method takes
};

struct AnimatorState {
    std::string name;
    float length = 1; // seconds of the clip, > 0
    bool loop = false;
    float speed = 1;
    std::vector<AnimationEvent> events; // sorted by time
};

enum class ConditionMode { If, Equals, NotEqual, Greater, Less };

struct AnimatorCondition {
    int parameter = -1; // index into parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0; // bool: 0/1
};

struct AnimatorTransition {
    int from = -1; // -1: any state
    int to = -1;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1; // normalized
};

// A state machine read from <content>/animators/<Name>.yaml; shared by every animator using it.
class AnimatorController {
public:
    std::string name;
    std::string file;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    int FindState(const std::string& state) const;     // -1 when absent
    int FindParameter(const std::string& param) const; // -1 when absent

    // Cached by name under the current content root; throws DataError (file:line) for a missing or bad file.
    static std::shared_ptr<const AnimatorController> Load(const std::string& name);
    // Throws DataError.
    static std::shared_ptr<const AnimatorController> ParseFile(const std::string& path, const std::string& name);
    static std::shared_ptr<const AnimatorController> ParseText(const std::string& text, const std::string& label);
    static void ClearCache();
};

} // namespace engine
