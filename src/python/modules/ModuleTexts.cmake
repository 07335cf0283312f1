# The texts of the built-in Python modules, compiled into the python library as they stand (included by
# src/python/CMakeLists.txt: the rule of a generated source belongs to its target's folder).
set(_texts
  kHvlBaseText=hvl_base.py
  kHvlSampleInfoText=hvl_sample_info.py
  kHvlGasAdsText=hvl_gas_ads.py
  kHvlChemText=hvl_chem.py
  kHvlDynChemText=hvl_dyn_chem.py
  kHvlMercuryText=hvl_mercury.py
  kHvlParticleSizingText=hvl_particle_sizing.py
  kHvlPycnometryText=hvl_pycnometry.py
  kHvlSampleControlText=hvl_sample_control.py
  kHvlServiceTestText=hvl_service_test.py
  kHvlSimpleText=hvl_simple.py)
set(_files)
foreach(_item IN LISTS _texts)
  string(REGEX REPLACE "^[^=]*=" "" _file "${_item}")
  list(APPEND _files ${CMAKE_CURRENT_LIST_DIR}/${_file})
endforeach()
string(REPLACE ";" "|" _arg "${_texts}")
set(_out ${CMAKE_CURRENT_BINARY_DIR}/modules/ModuleTexts.cpp)
add_custom_command(OUTPUT ${_out}
  COMMAND ${CMAKE_COMMAND} -DOUT=${_out} -DDIR=${CMAKE_CURRENT_LIST_DIR} -DTEXTS=${_arg}
          -P ${CMAKE_CURRENT_LIST_DIR}/EmbedTexts.cmake
  DEPENDS ${_files} ${CMAKE_CURRENT_LIST_DIR}/EmbedTexts.cmake VERBATIM)
target_sources(python PRIVATE ${_out})
