# Sound effects, their sound.ini and the three music loops, all synthesised by
# tools/sfxgen. Loose files: the sound library reads them from the disk.
# The list follows the recipes in tools/sfxgen/effects.cpp and songs.cpp; the
# sfx tests fail when a file that sound.ini names is missing.
set(_snd ${CANOPY_DATA_DIR}/snd)
set(_snd_files sound.ini menumusic.ogg gamemusic.ogg blevelmusic.ogg
    click.wav buttonactive.wav buttonpress.wav rotate.wav
    explode1.wav explode2.wav explode3.wav explode4.wav fall1.wav fall2.wav fall3.wav
    burst.wav burfire.wav fire.wav alarma.wav freeze.wav freezeend.wav
    bonx2.wav bonx3.wav bonrot.wav tnthor.wav tntvrt.wav tnt.wav chain.wav
    bonuskill.wav bonusbad.wav bonuskillend.wav leftscrolling.wav
    nextlevel.ogg nextlevelbonus.ogg pritop.wav defeat.wav gameover.wav go.wav
    jump1.wav jump2.wav isterika.wav ura.wav noise.wav talk0.wav talk1.wav talk2.wav hello.wav)
list(TRANSFORM _snd_files PREPEND ${_snd}/ OUTPUT_VARIABLE _snd_outputs)
add_custom_command(
  OUTPUT ${_snd_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_snd}
  COMMAND sfxgen ${_snd}
  DEPENDS sfxgen
  COMMENT "Synthesising sound effects and music"
  VERBATIM)
canopy_data_output(${_snd_outputs})
