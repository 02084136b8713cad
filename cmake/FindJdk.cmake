# Finds the JDK from the javac on the PATH: CMake's own JNI module does not
# look where Debian puts JDK 17. Sets JDK_HOME, JDK_JAVAC, JDK_JAR and the
# imported target Jdk::jni.

find_program(JDK_JAVAC javac REQUIRED)
file(REAL_PATH "${JDK_JAVAC}" _jdk_javac_real)
cmake_path(GET _jdk_javac_real PARENT_PATH _jdk_bin)
cmake_path(GET _jdk_bin PARENT_PATH JDK_HOME)

find_program(JDK_JAR jar HINTS "${JDK_HOME}/bin" NO_DEFAULT_PATH REQUIRED)

find_path(JDK_INCLUDE_DIR jni.h HINTS "${JDK_HOME}/include" NO_DEFAULT_PATH REQUIRED)
find_library(JDK_LIBJVM jvm HINTS "${JDK_HOME}/lib/server" NO_DEFAULT_PATH REQUIRED)

# Headers only: the JVM itself is opened at run time, so that nothing that
# links the JNI layer needs a JDK until it embeds a JVM.
if(NOT TARGET Jdk::jni)
  add_library(Jdk::jni INTERFACE IMPORTED)
  set_target_properties(Jdk::jni PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${JDK_INCLUDE_DIR};${JDK_INCLUDE_DIR}/linux"
    INTERFACE_COMPILE_DEFINITIONS "PRANKCALL_DEFAULT_LIBJVM=\"${JDK_LIBJVM}\"")
endif()
