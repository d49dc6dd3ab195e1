# Plays the tap game headless from a timeline (GAME, INPUT, OUT) and checks
# what it left: the trace's round with its score, the best score in its own
# preferences file, a second run that reads that best score back, and the
# replay of the first run's recording, which must not drift from it, with
# its screenshots.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})

function(play name)
    execute_process(COMMAND ${GAME} --headless ${ARGN} RESULT_VARIABLE code
                    OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "${name}: exit code ${code}\n${out}${err}")
    endif()
endfunction()

function(expect file pattern why)
    file(READ ${file} text)
    if(NOT text MATCHES "${pattern}")
        message(FATAL_ERROR "${why}: ${file} has no match for ${pattern}:\n${text}")
    endif()
endfunction()

play("the round" --input ${INPUT} --frames 600 --trace ${OUT}/trace.jsonl
     --prefs ${OUT}/prefs.json --record ${OUT}/round.txt)
expect(${OUT}/trace.jsonl "\"type\":\"BlockPassedEvent\".*\"type\":\"BlockPassedEvent\".*\"type\":\"HitEvent\""
       "two blocks cleared, the third hits")
expect(${OUT}/trace.jsonl "\"kind\":\"level\",\"level\":\"Round\",\"result\":\"lost\",\"toys\":2"
       "the round ends lost with a score of 2")
expect(${OUT}/prefs.json "\"TapGame.BestScore\": 2" "the best score is kept")

play("the next start" --frames 60 --trace ${OUT}/next.jsonl --prefs ${OUT}/prefs.json)
expect(${OUT}/next.jsonl "\"object\":\"MessageLabel\",\"text\":\"TAP TO PLAY\\\\nBEST 2\""
       "the ready screen shows the best score read back")

# A run that draws: the GL driver keeps a few hundred bytes per context that
# the sanitizers' leak check cannot name (as in the claw's drawing runs).
set(ENV{ASAN_OPTIONS} detect_leaks=0)
play("the replay" --input ${OUT}/round.txt --trace ${OUT}/replay.jsonl
     --prefs ${OUT}/replay_prefs.json --screenshot-dir ${OUT}/shots --screenshot-every 300)
expect(${OUT}/round.txt "^# tap_game recording: replay with tap_game --headless" "the recording names its game")
expect(${OUT}/round.txt "check menu OverState" "the recording checks the screens shown")
expect(${OUT}/replay.jsonl "\"result\":\"lost\",\"toys\":2" "the replay scores as the round did")
foreach(frame 00300 00600)
    file(READ ${OUT}/shots/frame_${frame}.png signature LIMIT 4 HEX)
    if(NOT signature STREQUAL "89504e47")
        message(FATAL_ERROR "the replay's screenshot of frame ${frame} is not a PNG")
    endif()
endforeach()
