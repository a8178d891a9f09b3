-- Plays a tone through each format named after the folder, automates its output gain, saves the session and reloads it.

local folder = arg[1]
local types = { VST3 = ARDOUR.PluginType.VST3, VST2 = ARDOUR.PluginType.LXVST }
local formats = {}

for index = 2, #arg do
    formats[arg[index]] = assert (types[arg[index]], "no format " .. arg[index])
end

assert (formats.VST3, "the VST3 is not named")
local latencyAt48kHz = 758
local halfGainDb = -6.02

local function wait_until (what, condition)
    for _ = 1, 600 do
        if condition () then return end
        sleep (0.1)
    end

    error ("gave up waiting until " .. what)
end

local function get_level (track)
    return track:peak_meter ():meter_level (0, ARDOUR.MeterType.MeterPeak)
end

local function get_steady_level (track)
    local level = -math.huge

    wait_until ("a steady tone is heard", function ()
        local previous = level
        sleep (0.5)
        level = get_level (track)
        return level > -60 and math.abs (level - previous) < 0.02
    end)

    return level
end

local function wait_for_level (track, level)
    wait_until (track:name () .. " plays at " .. level .. " dB", function ()
        return math.abs (get_level (track) - level) < 0.3
    end)
end

local function find_parameter (processor, name)
    local plugin = processor:to_insert ():plugin (0)

    for index = 0, plugin:parameter_count () - 1 do
        if plugin:parameter_label (index) == name then return index end
    end

    error ("there is no parameter " .. name)
end

local function add_track (name, format)
    local track = Session:new_audio_track (2, 2, nil, 1, name, ARDOUR.PresentationInfo.max_order,
                                           ARDOUR.TrackMode.Normal, true):front ()
    local korvex = ARDOUR.LuaAPI.new_plugin (Session, "Quillon Korvex", format, "")
    assert (not korvex:isnil (), name .. " was not found")

    track:add_processor_by_index (ARDOUR.LuaAPI.new_luaproc (Session, "SinGen"), 0, nil, true)
    track:add_processor_by_index (korvex, 1, nil, true)
    return track, korvex
end

local function automate (processor, parameter, from, to)
    local curve = ARDOUR.LuaAPI.plugin_automation (processor, parameter)
    curve:add (Temporal.timepos_t (0), from, false, true)
    curve:add (Temporal.timepos_t (24000), to, false, true)

    local id = Evoral.Parameter (ARDOUR.AutomationType.PluginAutomation, 0, parameter)
    processor:to_automatable ():automation_control (id, false):set_automation_state (ARDOUR.AutoState.Play)
end

AudioEngine:set_backend ("None (Dummy)", "", "")
create_session (folder, "session", 48000)
assert (Session, "no session was made")

local levels = {}

for name, format in pairs (formats) do
    local track, korvex = add_track (name, format)
    levels[name] = get_steady_level (track)
    assert (korvex:signal_latency () == latencyAt48kHz, name .. " reports a latency of " .. korvex:signal_latency ())

    ARDOUR.LuaAPI.set_processor_param (korvex, find_parameter (korvex, "Mix Level"), 0.75)
    levels[name] = get_steady_level (track)
    automate (korvex, find_parameter (korvex, "Output Level"), 0.5, 0.25)
end

assert (not levels.VST2 or math.abs (levels.VST3 - levels.VST2) < 0.1, "the formats sound different")

local function play_and_expect_half_gain ()
    Session:request_roll (ARDOUR.TransportRequestSource.TRS_UI)

    for name, level in pairs (levels) do
        wait_for_level (Session:route_by_name (name), level + halfGainDb)
    end
end

play_and_expect_half_gain ()
Session:save_state ("", false, false, false, false, false)
collectgarbage ()
close_session ()

load_session (folder, "session")
assert (Session, "the session did not load")
play_and_expect_half_gain ()

for name in pairs (formats) do
    local korvex = Session:route_by_name (name):nth_plugin (1)
    local mix = ARDOUR.LuaAPI.get_processor_param (korvex, find_parameter (korvex, "Mix Level"))
    assert (math.abs (mix - 0.75) < 1e-4, name .. " lost its mix level")
end

collectgarbage ()
close_session ()
print ("The session survived.")
