# The JDK that the JNI bridge builds against off the phone and its tests run on: jni.h and the
# JVM. FindJNI looks in JAVA_HOME and a few fixed folders; without either, the JDK is derived
# from the javac on the PATH (its real location is <jdk>/bin/javac).
if(NOT JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
  find_program(ZORBLIX_JAVAC javac)
  if(ZORBLIX_JAVAC)
    file(REAL_PATH "${ZORBLIX_JAVAC}" _zorblix_javac)
    get_filename_component(_zorblix_jdk "${_zorblix_javac}" DIRECTORY)
    get_filename_component(_zorblix_jdk "${_zorblix_jdk}" DIRECTORY)
    set(JAVA_HOME "${_zorblix_jdk}" CACHE PATH "JDK used for the JNI bridge and its tests")
  endif()
endif()
find_package(JNI REQUIRED COMPONENTS JVM)
